#include "platform/ui/storyboard/StoryboardDocument.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/View.h"

#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace ui::storyboard {

namespace {

using foundation::ClassInfo;
using foundation::ClassRegistry;
using foundation::Dictionary;
using foundation::ErrorPtr;
using foundation::Object;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

ErrorPtr malformed(const std::string& context, const std::string& problem) {
    return storyboardError(kStoryboardMalformed, context + ": " + problem);
}

/// Reads the fields of one JSON map, rejecting fields it does not know (a misspelt field would
/// otherwise be dropped without a word).
class Fields {
public:
    Fields(const Object& object, std::string context, std::string what)
        : map_(object.dictionary()), context_(std::move(context)), what_(std::move(what)) {}

    ErrorPtr check(std::initializer_list<const char*> known) const {
        if (!map_)
            return malformed(context_, what_ + " must be a map");
        for (const auto& [key, value] : *map_) {
            bool isKnown = false;
            for (const char* name : known)
                isKnown = isKnown || key == name;
            if (!isKnown)
                return malformed(context_, "unknown field " + quoted(key) + " in " + what_);
        }
        return nullptr;
    }

    const Object* find(const char* key) const { return map_ ? map_->find(key) : nullptr; }

    ErrorPtr text(const char* key, std::string& out, bool required) const {
        const Object* value = find(key);
        if (!value)
            return required ? malformed(context_, what_ + " needs " + quoted(key)) : nullptr;
        if (!value->string())
            return malformed(context_, quoted(key) + " of " + what_ + " must be a text");
        out = *value->string();
        if (required && out.empty())
            return malformed(context_, quoted(key) + " of " + what_ + " must not be empty");
        return nullptr;
    }

    ErrorPtr list(const char* key, const foundation::Array*& out) const {
        static const foundation::Array empty;
        out = &empty;
        const Object* value = find(key);
        if (!value)
            return nullptr;
        if (!value->array())
            return malformed(context_, quoted(key) + " of " + what_ + " must be a list");
        out = value->array();
        return nullptr;
    }

    ErrorPtr attributes(std::vector<std::pair<std::string, Object>>& out) const {
        const Object* value = find("attributes");
        if (!value)
            return nullptr;
        if (!value->dictionary())
            return malformed(context_, "\"attributes\" of " + what_ + " must be a map");
        for (const auto& [key, attribute] : *value->dictionary())
            out.emplace_back(key, attribute);
        return nullptr;
    }

private:
    const Dictionary* map_;
    std::string context_;
    std::string what_;
};

struct MaskName {
    const char* name;
    unsigned bit;
};
constexpr std::array<MaskName, 6> kMaskNames{{
    {"flexibleLeftMargin", AutoresizingMask::FlexibleLeftMargin},
    {"flexibleWidth", AutoresizingMask::FlexibleWidth},
    {"flexibleRightMargin", AutoresizingMask::FlexibleRightMargin},
    {"flexibleTopMargin", AutoresizingMask::FlexibleTopMargin},
    {"flexibleHeight", AutoresizingMask::FlexibleHeight},
    {"flexibleBottomMargin", AutoresizingMask::FlexibleBottomMargin},
}};

std::optional<unsigned> autoresizingMaskFrom(const Object& value) {
    if (const foundation::Number* number = value.number()) {
        const std::int64_t mask = number->integerValue();
        if (mask < 0 || mask > 63 || number->doubleValue() != static_cast<double>(mask))
            return std::nullopt;
        return static_cast<unsigned>(mask);
    }
    const foundation::Array* names = value.array();
    if (!names)
        return std::nullopt;
    unsigned mask = 0;
    for (const Object& name : *names) {
        const auto* text = name.string();
        bool found = false;
        for (const MaskName& entry : kMaskNames) {
            if (text && *text == entry.name) {
                mask |= entry.bit;
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return mask;
}

class Reader {
public:
    explicit Reader(std::string documentName) : documentName_(std::move(documentName)) {}

    ErrorPtr readObject(const Object& object, const std::string& context, ObjectNode& node) {
        if (!object.dictionary())
            return malformed(context, "an object must be a map");
        Fields fields(object, context, "an object");
        if (ErrorPtr error = fields.text("class", node.className, true))
            return error;
        if (ErrorPtr error = fields.text("id", node.id, false))
            return error;
        if (isOwnerReference(node.id))
            return malformed(context, quoted(node.id) + " is reserved for the owner and names no object");
        Fields named(object, context, node.description());
        if (ErrorPtr error = named.check(
                {"id", "class", "frame", "autoresizingMask", "attributes", "subviews", "prototypeCells"}))
            return error;
        if (const Object* frame = named.find("frame")) {
            node.frame = rectFromObject(*frame);
            if (!node.frame)
                return malformed(context,
                                 "\"frame\" of " + node.description() + " must be [x, y, width, height]");
        }
        if (const Object* mask = named.find("autoresizingMask")) {
            node.autoresizingMask = autoresizingMaskFrom(*mask);
            if (!node.autoresizingMask)
                return malformed(context, "\"autoresizingMask\" of " + node.description() +
                                              " must be a number from 0 to 63 or a list of flexible sides");
        }
        if (ErrorPtr error = named.attributes(node.attributes))
            return error;
        const foundation::Array* subviews = nullptr;
        if (ErrorPtr error = named.list("subviews", subviews))
            return error;
        for (const Object& subview : *subviews) {
            ObjectNode child;
            if (ErrorPtr error = readObject(subview, context, child))
                return error;
            node.subviews.push_back(std::move(child));
        }
        const foundation::Array* prototypes = nullptr;
        if (ErrorPtr error = named.list("prototypeCells", prototypes))
            return error;
        for (const Object& prototype : *prototypes) {
            ObjectNode::PrototypeCell cell;
            if (ErrorPtr error = readPrototype(prototype, context, node, cell))
                return error;
            node.prototypeCells.push_back(std::move(cell));
        }
        return nullptr;
    }

    ErrorPtr readPrototype(const Object& object, const std::string& context, const ObjectNode& owner,
                           ObjectNode::PrototypeCell& cell) {
        Fields fields(object, context, "a prototype cell of " + owner.description());
        if (ErrorPtr error = fields.check({"reuseIdentifier", "objects", "outlets", "actions"}))
            return error;
        if (ErrorPtr error = fields.text("reuseIdentifier", cell.reuseIdentifier, true))
            return error;
        auto graph = std::make_shared<Graph>();
        const std::string cellContext = context + ": prototype cell " + quoted(cell.reuseIdentifier);
        if (ErrorPtr error = readGraph(fields, cellContext, *graph))
            return error;
        if (graph->objects.empty())
            return malformed(cellContext, "a prototype cell needs its cell in \"objects\"");
        cell.graph = std::move(graph);
        return nullptr;
    }

    ErrorPtr readObjects(const Fields& fields, const char* key, const std::string& context,
                         std::vector<ObjectNode>& out) {
        const foundation::Array* objects = nullptr;
        if (ErrorPtr error = fields.list(key, objects))
            return error;
        for (const Object& object : *objects) {
            ObjectNode node;
            if (ErrorPtr error = readObject(object, context, node))
                return error;
            out.push_back(std::move(node));
        }
        return nullptr;
    }

    ErrorPtr readConnections(const Fields& fields, const std::string& context, std::vector<Outlet>& outlets,
                             std::vector<Action>& actions) {
        const foundation::Array* list = nullptr;
        if (ErrorPtr error = fields.list("outlets", list))
            return error;
        for (const Object& object : *list) {
            Fields outletFields(object, context, "an outlet");
            Outlet outlet;
            ErrorPtr error = outletFields.check({"source", "property", "destination"});
            if (!error)
                error = outletFields.text("source", outlet.source, true);
            if (!error)
                error = outletFields.text("property", outlet.property, true);
            if (!error)
                error = outletFields.text("destination", outlet.destination, true);
            if (error)
                return error;
            outlets.push_back(std::move(outlet));
        }
        if (ErrorPtr error = fields.list("actions", list))
            return error;
        for (const Object& object : *list) {
            Fields actionFields(object, context, "an action");
            Action action;
            action.eventName = "touchUpInside";
            ErrorPtr error = actionFields.check({"source", "event", "target", "selector"});
            if (!error)
                error = actionFields.text("source", action.source, true);
            if (!error)
                error = actionFields.text("selector", action.selector, true);
            if (!error)
                error = actionFields.text("target", action.target, true);
            if (!error)
                error = actionFields.text("event", action.eventName, false);
            if (error)
                return error;
            auto events = controlEventsNamed(action.eventName);
            if (!events)
                return storyboardError(kStoryboardUnknownAction,
                                       context + ": unknown control event " + quoted(action.eventName) +
                                           " for action " + quoted(action.selector));
            action.events = *events;
            actions.push_back(std::move(action));
        }
        return nullptr;
    }

    ErrorPtr readGraph(const Fields& fields, const std::string& context, Graph& graph) {
        if (ErrorPtr error = readObjects(fields, "objects", context, graph.objects))
            return error;
        return readConnections(fields, context, graph.outlets, graph.actions);
    }

    ErrorPtr readSegue(const Object& object, const std::string& context, Segue& segue) {
        if (!object.dictionary())
            return malformed(context, "a segue must be a map");
        Fields fields(object, context, "a segue");
        if (ErrorPtr error = fields.text("id", segue.identifier, true))
            return error;
        Fields named(object, context, "segue " + quoted(segue.identifier));
        if (ErrorPtr error =
                named.check({"id", "kind", "destination", "class", "trigger", "event", "animated"}))
            return error;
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
        if (const Object* animated = named.find("animated")) {
            if (!animated->number())
                return malformed(context,
                                 "\"animated\" of segue " + quoted(segue.identifier) + " must be a boolean");
            segue.animated = animated->number()->boolValue();
        }
        if (kind == "push")
            segue.kind = StoryboardSegueKind::Push;
        else if (kind == "modal")
            segue.kind = StoryboardSegueKind::Modal;
        else if (kind == "custom")
            segue.kind = StoryboardSegueKind::Custom;
        else
            return malformed(context, "segue " + quoted(segue.identifier) + " has unknown kind " +
                                          quoted(kind) + " (push, modal or custom)");
        if (segue.kind == StoryboardSegueKind::Custom && segue.className.empty())
            return malformed(context, "custom segue " + quoted(segue.identifier) + " needs \"class\"");
        auto events = controlEventsNamed(event);
        if (!events)
            return storyboardError(kStoryboardUnknownAction, context + ": unknown control event " +
                                                                 quoted(event) + " for segue " +
                                                                 quoted(segue.identifier));
        segue.triggerEvents = *events;
        return nullptr;
    }

    ErrorPtr readScene(const Object& object, Scene& scene) {
        if (!object.dictionary())
            return malformed(documentName_, "a scene must be a map");
        Fields fields(object, documentName_, "a scene");
        if (ErrorPtr error = fields.text("id", scene.identifier, true))
            return error;
        const std::string context = scene.context(documentName_);
        Fields named(object, context, "the scene");
        ErrorPtr error = named.check({"id", "class", "attributes", "navigationItem", "objects", "view",
                                      "outlets", "actions", "segues", "rootScene"});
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
        if (const Object* view = named.find("view")) {
            scene.view.emplace();
            if (ErrorPtr viewError = readObject(*view, context, *scene.view))
                return viewError;
        }
        if (const Object* item = named.find("navigationItem")) {
            Fields itemFields(*item, context, "the navigation item");
            if (ErrorPtr itemError = itemFields.check({"title", "leftBarButtonItems", "rightBarButtonItems"}))
                return itemError;
            std::string title;
            if (itemFields.find("title")) {
                if (ErrorPtr titleError = itemFields.text("title", title, false))
                    return titleError;
                scene.navigationTitle = title;
            }
            if (ErrorPtr itemError =
                    readObjects(itemFields, "leftBarButtonItems", context, scene.leftBarButtonItems))
                return itemError;
            if (ErrorPtr itemError =
                    readObjects(itemFields, "rightBarButtonItems", context, scene.rightBarButtonItems))
                return itemError;
        }
        const foundation::Array* segues = nullptr;
        if (ErrorPtr seguesError = named.list("segues", segues))
            return seguesError;
        for (const Object& segueObject : *segues) {
            Segue segue;
            if (ErrorPtr segueError = readSegue(segueObject, context, segue))
                return segueError;
            if (scene.segueWithIdentifier(segue.identifier))
                return malformed(context, "two segues are named " + quoted(segue.identifier));
            scene.segues.push_back(std::move(segue));
        }
        return nullptr;
    }

    ErrorPtr readDocument(const Object& root, Document& document) {
        Fields fields(root, documentName_, "the document");
        if (ErrorPtr error = fields.check({"initialScene", "scenes"}))
            return error;
        if (ErrorPtr error = fields.text("initialScene", document.initialScene, true))
            return error;
        const foundation::Array* scenes = nullptr;
        if (ErrorPtr error = fields.list("scenes", scenes))
            return error;
        for (const Object& sceneObject : *scenes) {
            auto scene = std::make_shared<Scene>();
            if (ErrorPtr error = readScene(sceneObject, *scene))
                return error;
            if (document.sceneWithIdentifier(scene->identifier))
                return malformed(documentName_, "two scenes are named " + quoted(scene->identifier));
            document.scenes.push_back(std::move(scene));
        }
        return nullptr;
    }

private:
    std::string documentName_;
};

/// Checks a graph's names against the class registry. The owner's class may be unknown (a nib's owner
/// comes when it is built); its connections are then checked at that time.
class Checker {
public:
    Checker(std::string context, const ClassInfo* ownerClass)
        : context_(std::move(context)), owner_(ownerClass) {}

    ErrorPtr declare(const ObjectNode& node, const char* kind) {
        const ClassInfo* info = ClassRegistry::shared().classNamed(node.className);
        if (!info || !info->factory)
            return storyboardError(kStoryboardUnknownClass,
                                   context_ + ": unknown class " + quoted(node.className) + forObject(node));
        if (kind && !info->isKindOf(kind))
            return storyboardError(kStoryboardUnknownClass, context_ + ": class " + quoted(node.className) +
                                                                forObject(node) + " is not a " + kind);
        if (!node.id.empty() && !classes_.emplace(node.id, info).second)
            return malformed(context_, "two objects are named " + quoted(node.id));
        for (const auto& [key, value] : node.attributes) {
            const foundation::PropertyInfo* property = info->findProperty(key);
            if (!property || !property->setValue)
                return storyboardError(kStoryboardUnknownKey, context_ + ": unknown key " + quoted(key) +
                                                                  " on " + node.description());
        }
        return nullptr;
    }

    ErrorPtr declareView(const ObjectNode& node) {
        if (ErrorPtr error = declare(node, "UIView"))
            return error;
        for (const ObjectNode& subview : node.subviews) {
            if (ErrorPtr error = declareView(subview))
                return error;
        }
        for (const ObjectNode::PrototypeCell& cell : node.prototypeCells) {
            Checker cellChecker(context_ + ": prototype cell " + quoted(cell.reuseIdentifier), owner_);
            if (ErrorPtr error = cellChecker.checkGraph(*cell.graph))
                return error;
        }
        return nullptr;
    }

    ErrorPtr declareOther(const ObjectNode& node) {
        if (!node.subviews.empty() || !node.prototypeCells.empty() || node.frame || node.autoresizingMask)
            return malformed(context_,
                             node.description() + " is not a view: it takes no frame, mask or subviews");
        return declare(node, nullptr);
    }

    ErrorPtr checkGraph(const Graph& graph) {
        for (const ObjectNode& node : graph.objects) {
            const ClassInfo* info = ClassRegistry::shared().classNamed(node.className);
            ErrorPtr error = info && info->isKindOf("UIView") ? declareView(node) : declareOther(node);
            if (error)
                return error;
        }
        return checkConnections(graph.outlets, graph.actions);
    }

    ErrorPtr checkConnections(const std::vector<Outlet>& outlets, const std::vector<Action>& actions) const {
        for (const Outlet& outlet : outlets) {
            const ClassInfo* source = nullptr;
            const ClassInfo* destination = nullptr;
            if (ErrorPtr error = lookUp(outlet.source, "outlet " + quoted(outlet.property), source))
                return error;
            if (ErrorPtr error = lookUp(outlet.destination, "outlet " + quoted(outlet.property), destination))
                return error;
            if (!source)
                continue;
            const foundation::PropertyInfo* property = source->findProperty(outlet.property);
            if (!property || !property->setObject)
                return storyboardError(kStoryboardUnknownOutlet, context_ + ": unknown outlet " +
                                                                     quoted(outlet.property) + " on " +
                                                                     describe(source, outlet.source));
        }
        for (const Action& action : actions) {
            const ClassInfo* source = nullptr;
            const ClassInfo* target = nullptr;
            if (ErrorPtr error = lookUp(action.source, "action " + quoted(action.selector), source))
                return error;
            if (ErrorPtr error = lookUp(action.target, "action " + quoted(action.selector), target))
                return error;
            if (source && !sendsActions(*source))
                return storyboardError(kStoryboardUnknownAction,
                                       context_ + ": action " + quoted(action.selector) + " comes from " +
                                           describe(source, action.source) + ", which sends no actions");
            if (target && !answers(*target, action.selector))
                return storyboardError(kStoryboardUnknownAction, context_ + ": unknown action " +
                                                                     quoted(action.selector) + " on " +
                                                                     describe(target, action.target));
        }
        return nullptr;
    }

    ErrorPtr checkTrigger(const Segue& segue) const {
        if (segue.trigger.empty())
            return nullptr;
        const ClassInfo* trigger = nullptr;
        if (ErrorPtr error = lookUp(segue.trigger, "segue " + quoted(segue.identifier), trigger))
            return error;
        if (trigger && !sendsActions(*trigger))
            return storyboardError(kStoryboardUnknownAction,
                                   context_ + ": segue " + quoted(segue.identifier) + " is triggered by " +
                                       describe(trigger, segue.trigger) + ", which sends no actions");
        return nullptr;
    }

    static bool sendsActions(const ClassInfo& info) {
        return info.isKindOf("UIControl") || info.isKindOf("UIBarButtonItem");
    }

    static bool answers(const ClassInfo& info, const std::string& selector) {
        const foundation::Method* method = info.findMethod(selector);
        return method && *method;
    }

private:
    static std::string forObject(const ObjectNode& node) {
        return node.id.empty() ? "" : " for " + quoted(node.id);
    }

    std::string describe(const ClassInfo* info, const std::string& id) const {
        return info->name + " " + quoted(id);
    }

    /// `found` stays none for the owner of unknown class.
    ErrorPtr lookUp(const std::string& id, const std::string& what, const ClassInfo*& found) const {
        if (isOwnerReference(id)) {
            found = owner_;
            return nullptr;
        }
        auto entry = classes_.find(id);
        if (entry == classes_.end())
            return storyboardError(kStoryboardUnknownObject,
                                   context_ + ": " + what + " names unknown object " + quoted(id));
        found = entry->second;
        return nullptr;
    }

    std::string context_;
    const ClassInfo* owner_;
    std::unordered_map<std::string, const ClassInfo*> classes_;
};

ErrorPtr checkScene(const Document& document, const Scene& scene) {
    const std::string context = scene.context(document.name);
    const ClassInfo* controllerClass = ClassRegistry::shared().classNamed(scene.className);
    if (!controllerClass || !controllerClass->factory)
        return storyboardError(kStoryboardUnknownClass, context + ": unknown class " +
                                                            quoted(scene.className) + " for the controller");
    if (!controllerClass->isKindOf("UIViewController"))
        return storyboardError(kStoryboardUnknownClass,
                               context + ": class " + quoted(scene.className) + " is not a UIViewController");
    for (const auto& [key, value] : scene.attributes) {
        const foundation::PropertyInfo* property = controllerClass->findProperty(key);
        if (!property || !property->setValue)
            return storyboardError(kStoryboardUnknownKey, context + ": unknown key " + quoted(key) + " on " +
                                                              scene.className + " \"controller\"");
    }
    if (!scene.rootScene.empty()) {
        auto root = document.sceneWithIdentifier(scene.rootScene);
        if (!root)
            return storyboardError(kStoryboardUnknownScene, context + ": root scene " +
                                                                quoted(scene.rootScene) +
                                                                " is not in the document");
        if (!root->rootScene.empty() || !controllerClass->isKindOf("UINavigationController"))
            return malformed(context,
                             "only a UINavigationController scene has a root scene, and that root is not "
                             "a navigation controller scene");
    }
    Checker checker(context, controllerClass);
    for (const ObjectNode& item : scene.leftBarButtonItems) {
        if (ErrorPtr error = checker.declare(item, "UIBarButtonItem"))
            return error;
    }
    for (const ObjectNode& item : scene.rightBarButtonItems) {
        if (ErrorPtr error = checker.declare(item, "UIBarButtonItem"))
            return error;
    }
    for (const ObjectNode& object : scene.objects) {
        if (ErrorPtr error = checker.declareOther(object))
            return error;
    }
    if (scene.view) {
        if (ErrorPtr error = checker.declareView(*scene.view))
            return error;
    }
    if (ErrorPtr error = checker.checkConnections(scene.outlets, scene.actions))
        return error;
    for (const Segue& segue : scene.segues) {
        if (!document.sceneWithIdentifier(segue.destination))
            return storyboardError(kStoryboardUnknownScene, context + ": segue " + quoted(segue.identifier) +
                                                                " leads to unknown scene " +
                                                                quoted(segue.destination));
        if (!segue.className.empty()) {
            const ClassInfo* segueClass = ClassRegistry::shared().classNamed(segue.className);
            if (!segueClass || !segueClass->factory || !segueClass->isKindOf("UIStoryboardSegue"))
                return storyboardError(kStoryboardUnknownClass, context + ": unknown segue class " +
                                                                    quoted(segue.className) + " for segue " +
                                                                    quoted(segue.identifier));
        }
        if (ErrorPtr error = checker.checkTrigger(segue))
            return error;
    }
    return nullptr;
}

std::optional<Object> parseJSON(std::span<const std::uint8_t> data, const std::string& name,
                                ErrorPtr* error) {
    ErrorPtr jsonError;
    auto root = foundation::JSONSerialization::JSONObjectWithData(data, 0, &jsonError);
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
    return id.empty() ? "an unnamed " + className : className + " " + quoted(id);
}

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
    ErrorPtr problem = Reader(name).readDocument(*root, *document);
    if (!problem && !document->sceneWithIdentifier(document->initialScene))
        problem = storyboardError(kStoryboardUnknownScene,
                                  name + ": unknown initial scene " + quoted(document->initialScene));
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
    Reader reader(name);
    ErrorPtr problem = fields.check({"objects", "outlets", "actions"});
    if (!problem)
        problem = reader.readGraph(fields, name, *graph);
    if (!problem)
        problem = Checker(name, nullptr).checkGraph(*graph);
    if (problem) {
        if (error)
            *error = problem;
        return nullptr;
    }
    return graph;
}

std::optional<unsigned> controlEventsNamed(const std::string& name) {
    static const std::unordered_map<std::string, unsigned> events{
        {"touchDown", ControlEvents::TouchDown},
        {"touchDownRepeat", ControlEvents::TouchDownRepeat},
        {"touchDragInside", ControlEvents::TouchDragInside},
        {"touchDragOutside", ControlEvents::TouchDragOutside},
        {"touchDragEnter", ControlEvents::TouchDragEnter},
        {"touchDragExit", ControlEvents::TouchDragExit},
        {"touchUpInside", ControlEvents::TouchUpInside},
        {"touchUpOutside", ControlEvents::TouchUpOutside},
        {"touchCancel", ControlEvents::TouchCancel},
        {"valueChanged", ControlEvents::ValueChanged},
        {"primaryActionTriggered", ControlEvents::PrimaryActionTriggered},
        {"editingDidBegin", ControlEvents::EditingDidBegin},
        {"editingChanged", ControlEvents::EditingChanged},
        {"editingDidEnd", ControlEvents::EditingDidEnd},
        {"editingDidEndOnExit", ControlEvents::EditingDidEndOnExit},
    };
    auto found = events.find(name);
    if (found == events.end())
        return std::nullopt;
    return found->second;
}

} // namespace ui::storyboard
