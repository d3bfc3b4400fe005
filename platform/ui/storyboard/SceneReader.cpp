/*
 * Reads a whole document into Document, Scene and Segue values, checking each level before going
 * deeper: readDocument calls readScene for each scene, which hands objects and connections to the
 * shared readers and reads the navigation item and segues itself. The first error ends the reading
 * and is returned. Scenes and segues read their id first, because later messages are built from
 * it. document.name must be set beforehand, since error texts and scene contexts use it.
 */
#include "platform/ui/storyboard/SceneReader.h"

#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/storyboard/ConnectionReader.h"
#include "platform/ui/storyboard/DocumentFields.h"
#include "platform/ui/storyboard/DocumentValues.h"
#include "platform/ui/storyboard/ObjectReader.h"

#include <memory>

namespace ui::storyboard {

namespace {

using foundation::ErrorPtr;
using foundation::Object;

ErrorPtr readSegue(const Object& object, const std::string& context, Segue& segue) {
    if (!object.dictionary())
        return malformed(context, "a segue must be a map");
    Fields fields(object, context, "a segue");
    if (ErrorPtr error = fields.text("id", segue.identifier, true))
        return error;
    // From here on errors name the segue, which the first Fields could not do before the id was
    // known.
    Fields named(object, context, "segue " + quoted(segue.identifier));
    if (ErrorPtr error = named.check({"id", "kind", "destination", "class", "trigger", "event", "animated"}))
        return error;
    // Defaults for missing keys: a segue with just an id and a destination becomes a push that
    // fires on touchUpInside once it has a trigger.
    std::string kind = "push";
    std::string event = "touchUpInside";
    ErrorPtr error = named.text("destination", segue.destination, true);
    if (!error)
        error = named.text("kind", kind, false);
    if (!error)
        error = named.text("class", segue.className, false);
    if (!error)
        error = named.text("trigger", segue.trigger, false);
    if (!error)
        error = named.text("event", event, false);
    if (error)
        return error;
    // A missing key keeps the default of Segue::animated. Booleans arrive as numbers, so 0 is
    // accepted as false, while text such as "yes" is an error.
    if (const Object* animated = named.find("animated")) {
        if (!animated->number())
            return malformed(context,
                             "\"animated\" of segue " + quoted(segue.identifier) + " must be a boolean");
        segue.animated = animated->number()->boolValue();
    }
    const std::optional<StoryboardSegueKind> segueKind = segueKindNamed(kind);
    if (!segueKind)
        return malformed(context, "segue " + quoted(segue.identifier) + " has unknown kind " + quoted(kind) +
                                      " (push, modal or custom)");
    segue.kind = *segueKind;
    // Only the custom kind requires a class. A push or modal segue may name one as well, and the
    // loader will then try to create it.
    if (segue.kind == StoryboardSegueKind::Custom && segue.className.empty())
        return malformed(context, "custom segue " + quoted(segue.identifier) + " needs \"class\"");
    // The event name is checked even when the segue has no trigger, so a misspelt one is reported
    // in either case.
    auto events = controlEventsNamed(event);
    if (!events)
        return storyboardError(kStoryboardUnknownAction, context + ": unknown control event " +
                                                             quoted(event) + " for segue " +
                                                             quoted(segue.identifier));
    segue.triggerEvents = *events;
    return nullptr;
}

ErrorPtr readSegues(const Fields& fields, const std::string& context, Scene& scene) {
    return readEach(fields, "segues", scene.segues, [&](const Object& object, Segue& segue) {
        if (ErrorPtr error = readSegue(object, context, segue))
            return error;
        // Looks among the segues already in the scene. This works as long as readEach adds an
        // element after this callback succeeds; one added earlier would match itself.
        if (scene.segueWithIdentifier(segue.identifier))
            return malformed(context, "two segues are named " + quoted(segue.identifier));
        return ErrorPtr();
    });
}

ErrorPtr readNavigationItem(const Object& item, const std::string& context, Scene& scene) {
    Fields fields(item, context, "the navigation item");
    if (ErrorPtr error = fields.check({"title", "leftBarButtonItems", "rightBarButtonItems"}))
        return error;
    // Tested first so that a missing title leaves navigationTitle empty, and the loader then does
    // not touch the controller's title.
    if (fields.find("title")) {
        std::string title;
        if (ErrorPtr error = fields.text("title", title, false))
            return error;
        scene.navigationTitle = title;
    }
    if (ErrorPtr error = readObjects(fields, "leftBarButtonItems", context, scene.leftBarButtonItems))
        return error;
    return readObjects(fields, "rightBarButtonItems", context, scene.rightBarButtonItems);
}

ErrorPtr readScene(const Object& object, const std::string& documentName, Scene& scene) {
    if (!object.dictionary())
        return malformed(documentName, "a scene must be a map");
    Fields fields(object, documentName, "a scene");
    if (ErrorPtr error = fields.text("id", scene.identifier, true))
        return error;
    // Built from the identifier just read, so this must stay below that read. Everything nested in
    // the scene reports its errors with this context.
    const std::string context = scene.context(documentName);
    Fields named(object, context, "the scene");
    ErrorPtr error = named.check({"id", "class", "attributes", "navigationItem", "objects", "view", "outlets",
                                  "actions", "segues", "rootScene"});
    if (!error)
        error = named.text("class", scene.className, true);
    if (!error)
        error = named.text("rootScene", scene.rootScene, false);
    if (!error)
        error = named.attributes(scene.attributes);
    if (!error)
        error = readObjects(named, "objects", context, scene.objects);
    if (!error)
        error = readConnections(named, context, scene.outlets, scene.actions);
    if (error)
        return error;
    // The optional stays empty for a scene without a view, and LoadedScene::hasView reports just
    // that. It is filled before reading because readObject writes into an existing node.
    if (const Object* view = named.find("view")) {
        scene.view.emplace();
        if (ErrorPtr viewError = readObject(*view, context, *scene.view))
            return viewError;
    }
    if (const Object* item = named.find("navigationItem")) {
        if (ErrorPtr itemError = readNavigationItem(*item, context, scene))
            return itemError;
    }
    return readSegues(named, context, scene);
}

} // namespace

ErrorPtr readDocument(const Object& root, Document& document) {
    Fields fields(root, document.name, "the document");
    if (ErrorPtr error = fields.check({"initialScene", "scenes"}))
        return error;
    if (ErrorPtr error = fields.text("initialScene", document.initialScene, true))
        return error;
    return readEach(
        fields, "scenes", document.scenes, [&](const Object& object, std::shared_ptr<const Scene>& node) {
            // Filled through a non-const pointer and then stored as const, so the controllers made
            // from this scene can share it without changing it.
            auto scene = std::make_shared<Scene>();
            if (ErrorPtr error = readScene(object, document.name, *scene))
                return error;
            if (document.sceneWithIdentifier(scene->identifier))
                return malformed(document.name, "two scenes are named " + quoted(scene->identifier));
            // Stored last, after the scene is complete and its identifier has proved unique, so a
            // failed scene does not reach the document through node.
            node = std::move(scene);
            return ErrorPtr();
        });
}

} // namespace ui::storyboard
