/*
 * Hands out controllers made from one parsed document, which is shared and never modified here.
 * Loading by name ends in loading by bytes, and asking for the initial scene ends in asking by
 * identifier, so parsing and lookup each have a single path. The factories return null when
 * reading fails, so an existing storyboard from them holds a document that passed its checks.
 */
#include "platform/ui/storyboard/Storyboard.h"

#include "platform/ui/storyboard/SceneLoader.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

namespace ui {

Storyboard::Storyboard(std::shared_ptr<const storyboard::Document> document)
    : document_(std::move(document)) {}

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name,
                                                           const foundation::Bundle* bundle,
                                                           foundation::ErrorPtr* error) {
    // For "Main" the reader is given "Main.storyboard" and adds the json extension itself; the
    // same string is passed on to head the errors.
    auto data = storyboard::readResourceDocument(name + ".storyboard", bundle, error);
    if (!data)
        return nullptr;
    return storyboardWithData(*data, name + ".storyboard", error);
}

std::shared_ptr<Storyboard> Storyboard::storyboardWithData(std::span<const std::uint8_t> data,
                                                           const std::string& name,
                                                           foundation::ErrorPtr* error) {
    auto document = storyboard::readStoryboard(data, name, error);
    if (!document)
        return nullptr;
    return std::make_shared<Storyboard>(std::move(document));
}

const std::string& Storyboard::name() const {
    return document_->name;
}

ViewControllerPtr Storyboard::instantiateInitialViewController(foundation::ErrorPtr* error) {
    return instantiateViewControllerWithIdentifier(document_->initialScene, error);
}

ViewControllerPtr Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier,
                                                                      foundation::ErrorPtr* error) {
    foundation::ErrorPtr problem;
    ViewControllerPtr controller;
    // shared_from_this needs a Storyboard already owned by a shared_ptr, as storyboardWithData
    // arranges with make_shared; on a plain local object it throws std::bad_weak_ptr.
    if (auto scene = document_->sceneWithIdentifier(identifier))
        controller = storyboard::SceneLoader::instantiate(shared_from_this(), *document_, scene, &problem);
    else
        problem = storyboard::storyboardError(kStoryboardUnknownScene,
                                              document_->name + ": there is no scene \"" + identifier + "\"");
    // Assigned on success too, so an error left from an earlier call is replaced; the factories
    // write it only on failure.
    if (error)
        *error = problem;
    return controller;
}

} // namespace ui
