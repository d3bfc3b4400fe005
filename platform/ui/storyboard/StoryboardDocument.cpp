/*
 * Turns bytes into the checked Document or Graph that controllers and nibs are built from. Both
 * readers run the same stages: parse the JSON, read its shape into a fresh object, check the names
 * in it, and stop at the first problem. The object is filled while mutable and returned as a
 * pointer to const. On failure the caller gets null and a single error, not a half-read result.
 */
#include "platform/ui/storyboard/StoryboardDocument.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/ui/storyboard/DocumentChecker.h"
#include "platform/ui/storyboard/DocumentFields.h"
#include "platform/ui/storyboard/ObjectReader.h"
#include "platform/ui/storyboard/SceneReader.h"

#include <fstream>
#include <iterator>

namespace ui::storyboard {

namespace {

using foundation::ErrorPtr;
using foundation::Object;

std::optional<Object> parseJSON(std::span<const std::uint8_t> data, const std::string& name,
                                ErrorPtr* error) {
    ErrorPtr jsonError;
    auto root = foundation::JSONSerialization::JSONObjectWithData(data, 0, &jsonError);
    // A failed parse need not come with an error object, so the message falls back to "unreadable"
    // instead of dereferencing null.
    if (!root && error)
        *error = malformed(name, "not valid JSON: " +
                                     (jsonError ? jsonError->localizedDescription() : "unreadable"));
    return root;
}

} // namespace

bool isOwnerReference(const std::string& id) {
    return id == "owner" || id == "controller";
}

std::string ObjectNode::description() const {
    // A UIView without an id gives "an unnamed UIView".
    return id.empty() ? "an unnamed " + className : className + " " + quoted(id);
}

// The first match wins. The pointer refers into the segues vector, so it is good only while the
// scene lives and the vector is unchanged.
const Segue* Scene::segueWithIdentifier(const std::string& identifier) const {
    for (const Segue& segue : segues) {
        if (segue.identifier == identifier)
            return &segue;
    }
    return nullptr;
}

std::string Scene::context(const std::string& documentName) const {
    return documentName + ": scene " + quoted(identifier);
}

// Shares ownership of the scene, so the result stays valid even after the Document is gone.
std::shared_ptr<const Scene> Document::sceneWithIdentifier(const std::string& identifier) const {
    for (const auto& scene : scenes) {
        if (scene->identifier == identifier)
            return scene;
    }
    return nullptr;
}

std::optional<foundation::Data> readResourceDocument(const std::string& documentName,
                                                     const foundation::Bundle* bundle, ErrorPtr* error) {
    const foundation::Bundle& from = bundle ? *bundle : foundation::Bundle::mainBundle();
    auto path = from.pathForResource(documentName, "json");
    std::ifstream file;
    if (path)
        file.open(*path, std::ios::binary);
    // The stream stays unopened when the bundle has no path, so this one test covers both a
    // missing resource and a file that cannot be opened.
    if (!file.is_open()) {
        if (error)
            *error = storyboardError(kStoryboardNotFound, documentName + ": there is no " + documentName +
                                                              ".json among the resources");
        return std::nullopt;
    }
    return foundation::Data(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::shared_ptr<const Document> readStoryboard(std::span<const std::uint8_t> data, const std::string& name,
                                               ErrorPtr* error) {
    auto root = parseJSON(data, name, error);
    if (!root)
        return nullptr;
    auto document = std::make_shared<Document>();
    document->name = name;
    ErrorPtr problem = readDocument(*root, *document);
    // This lookup needs the scenes already read. It makes sure that a document returned from here
    // has a scene for its initial name.
    if (!problem && !document->sceneWithIdentifier(document->initialScene))
        problem = storyboardError(kStoryboardUnknownScene,
                                  name + ": unknown initial scene " + quoted(document->initialScene));
    // The loop condition tests problem first, so the scene that fails is the last one checked and
    // its error is the one reported.
    for (std::size_t index = 0; !problem && index < document->scenes.size(); ++index)
        problem = checkScene(*document, *document->scenes[index]);
    if (problem) {
        if (error)
            *error = problem;
        return nullptr;
    }
    return document;
}

std::shared_ptr<const Graph> readNib(std::span<const std::uint8_t> data, const std::string& name,
                                     ErrorPtr* error) {
    auto root = parseJSON(data, name, error);
    if (!root)
        return nullptr;
    auto graph = std::make_shared<Graph>();
    Fields fields(*root, name, "the document");
    // Each later stage runs only while problem is null, so the checker never sees a graph that was
    // read only in part.
    ErrorPtr problem = fields.check({"objects", "outlets", "actions"});
    if (!problem)
        problem = readGraph(fields, name, *graph);
    if (!problem)
        problem = checkNibGraph(name, *graph);
    if (problem) {
        if (error)
            *error = problem;
        return nullptr;
    }
    return graph;
}

} // namespace ui::storyboard
