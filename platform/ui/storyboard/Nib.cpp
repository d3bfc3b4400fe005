/*
 * Reads a nib document into a Graph and builds a new set of objects from it on each call of
 * instantiateWithOwner. The graph is shared and const, so building leaves it unchanged for the
 * next call.
 */
#include "platform/ui/storyboard/Nib.h"

#include "platform/ui/storyboard/SceneLoader.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

namespace ui {

std::shared_ptr<Nib> Nib::nibWithName(const std::string& name, const foundation::Bundle* bundle,
                                      foundation::ErrorPtr* error) {
    auto data = storyboard::readResourceDocument(name + ".nib", bundle, error);
    if (!data)
        return nullptr;
    return nibWithData(*data, name + ".nib", error);
}

std::shared_ptr<Nib> Nib::nibWithData(std::span<const std::uint8_t> data, const std::string& name,
                                      foundation::ErrorPtr* error) {
    auto graph = storyboard::readNib(data, name, error);
    if (!graph)
        return nullptr;
    return std::make_shared<Nib>(std::move(graph), name);
}

Nib::Nib(std::shared_ptr<const storyboard::Graph> graph, std::string context,
         std::weak_ptr<foundation::RuntimeObject> defaultOwner)
    : graph_(std::move(graph)), context_(std::move(context)), defaultOwner_(std::move(defaultOwner)) {}

std::vector<foundation::RuntimeObjectPtr> Nib::instantiateWithOwner(const foundation::RuntimeObjectPtr& owner,
                                                                    foundation::ErrorPtr* error) const {
    // A given owner wins over the default one. The default is held weakly, so it may be gone by
    // now; lock() then gives null and the builder gets no owner.
    storyboard::GraphBuilder builder(context_, owner ? owner : defaultOwner_.lock(), true);
    std::vector<foundation::RuntimeObjectPtr> topLevel;
    foundation::ErrorPtr problem;
    for (const storyboard::ObjectNode& node : graph_->objects) {
        auto object = builder.make(node, &problem);
        if (!object)
            break;
        topLevel.push_back(std::move(object));
    }
    // Connecting waits until all objects are made, because an outlet may name one that stands
    // later in the list.
    if (!problem)
        problem = builder.connect(graph_->outlets, graph_->actions);
    if (problem) {
        if (error)
            *error = problem;
        // A failure returns no objects at all, not the ones made before it.
        return {};
    }
    // Runs after connect() has succeeded, so objects are not woken with connections still to be
    // made.
    builder.awakeAll();
    return topLevel;
}

} // namespace ui
