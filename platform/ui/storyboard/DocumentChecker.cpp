/*
 * Compares the names in a read scene or nib graph with the class registry and with each other, and
 * returns the first mismatch as an error. A Checker works in two passes: the declare methods
 * record the class of each object that has an id, then checkConnections and checkTrigger look the
 * ends of connections up in that record. All declarations therefore have to come before the
 * lookups, an order that checkScene and checkGraph keep. An owner of unknown class travels as a
 * null ClassInfo, and the checks that need its class are skipped.
 */
#include "platform/ui/storyboard/DocumentChecker.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/storyboard/DocumentFields.h"

#include <unordered_map>

namespace ui::storyboard {

namespace {

using foundation::ClassInfo;
using foundation::ClassRegistry;
using foundation::ErrorPtr;

/// Checks a graph's names against the class registry. The owner's class may be unknown (a nib's owner
/// comes when it is built); its connections are then checked at that time.
class Checker {
public:
    // `ownerClass` may be null. The pointer is kept without ownership, so the ClassInfo has to
    // outlive the checker.
    Checker(std::string context, const ClassInfo* ownerClass)
        : context_(std::move(context)), owner_(ownerClass) {}

    // `kind` names the class that the node's class must be a kind of; null accepts each class that
    // has a factory.
    ErrorPtr declare(const ObjectNode& node, const char* kind) {
        const ClassInfo* info = ClassRegistry::shared().classNamed(node.className);
        // A registered class without a factory cannot be built from a document, so it gets the
        // same error as an unregistered one.
        if (!info || !info->factory)
            return storyboardError(kStoryboardUnknownClass,
                                   context_ + ": unknown class " + quoted(node.className) + forObject(node));
        if (kind && !info->isKindOf(kind))
            return storyboardError(kStoryboardUnknownClass, context_ + ": class " + quoted(node.className) +
                                                                forObject(node) + " is not a " + kind);
        // emplace keeps the first entry and returns false for a repeated id, so a second object
        // named "title" ends the check here. Objects without an id are not recorded: any number of
        // them may exist, but a connection cannot find them.
        if (!node.id.empty() && !classes_.emplace(node.id, info).second)
            return malformed(context_, "two objects are named " + quoted(node.id));
        // An attribute needs a property with setValue. A property that has only setObject is an
        // outlet, and using it as an attribute key is an error.
        for (const auto& [key, value] : node.attributes) {
            const foundation::PropertyInfo* property = info->findProperty(key);
            if (!property || !property->setValue)
                return storyboardError(kStoryboardUnknownKey, context_ + ": unknown key " + quoted(key) +
                                                                  " on " + node.description());
        }
        return nullptr;
    }

    // Works depth first, the node before its subviews, and all levels record into the same
    // classes_, so an id must be unique in the whole tree and not just among siblings.
    ErrorPtr declareView(const ObjectNode& node) {
        if (ErrorPtr error = declare(node, "UIView"))
            return error;
        for (const ObjectNode& subview : node.subviews) {
            if (ErrorPtr error = declareView(subview))
                return error;
        }
        for (const ObjectNode::PrototypeCell& cell : node.prototypeCells) {
            // The cell's checker starts with an empty classes_: a cell may reuse an id of the
            // surrounding view, but its connections cannot reach that view's objects. The owner's
            // class is passed on, so an owner reference inside a cell is checked against the same
            // class as one outside it. The longer context makes errors name the cell.
            Checker cellChecker(context_ + ": prototype cell " + quoted(cell.reuseIdentifier), owner_);
            if (ErrorPtr error = cellChecker.checkGraph(*cell.graph))
                return error;
        }
        return nullptr;
    }

    // For objects outside the view tree. View fields are refused instead of being ignored, and
    // this test comes before the class lookup in declare().
    ErrorPtr declareOther(const ObjectNode& node) {
        if (!node.subviews.empty() || !node.prototypeCells.empty() || node.frame || node.autoresizingMask)
            return malformed(context_,
                             node.description() + " is not a view: it takes no frame, mask or subviews");
        return declare(node, nullptr);
    }

    // Top-level objects of a graph may be views or not, so the registry decides which check each
    // one gets. An unregistered class goes to declareOther: with subviews it is reported as "not a
    // view", without view fields as an unknown class. Connections come after the loop, so they may
    // name an object that stands later in the list.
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
            // Only an owner of unknown class gets here as null. Both ids have been looked up by
            // now, so a destination that names nothing is an error even when the property itself
            // cannot be checked.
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
            // The two ends are judged separately: when the target is an owner of unknown class,
            // the source must still be able to send actions.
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

    // A segue without a trigger passes. Otherwise the trigger is looked up like the source of an
    // action, so the scene's objects must be declared before this is called.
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

    // Decides both which objects may be the source of an action and which may trigger a segue, so
    // a class added here is accepted in both places.
    static bool sendsActions(const ClassInfo& info) {
        return info.isKindOf("UIControl") || info.isKindOf("UIBarButtonItem");
    }

    // The entry found for a selector can hold an empty function; the selector counts as answered
    // only when the entry exists and its function is set.
    static bool answers(const ClassInfo& info, const std::string& selector) {
        const foundation::Method* method = info.findMethod(selector);
        return method && *method;
    }

private:
    static std::string forObject(const ObjectNode& node) {
        return node.id.empty() ? "" : " for " + quoted(node.id);
    }

    // `info` must not be null; the callers reach this only after testing the class they pass.
    std::string describe(const ClassInfo* info, const std::string& id) const {
        return info->name + " " + quoted(id);
    }

    /// `found` stays none for the owner of unknown class.
    ErrorPtr lookUp(const std::string& id, const std::string& what, const ClassInfo*& found) const {
        // Owner references are recognised before classes_ is searched, so they succeed without a
        // declared object. Success with a null `found` is possible, which is why callers test the
        // pointer as well as the error.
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
    // From the id of each declared object to its class, filled by declare() and read by lookUp().
    std::unordered_map<std::string, const ClassInfo*> classes_;
};

/// The controller's class and its attributes; `found` is the class.
ErrorPtr checkController(const std::string& context, const Scene& scene, const ClassInfo*& found) {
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
    // Set only on success, so a caller must test the returned error before using `found`.
    found = controllerClass;
    return nullptr;
}

// A root scene must be in the same document, belong to a navigation controller scene and have no
// root scene of its own. That limits nesting to one level: if A has root B and B has root C,
// checking A fails because B's rootScene is not empty. A scene that names itself as root fails in
// the same way.
ErrorPtr checkRootScene(const std::string& context, const Document& document, const Scene& scene,
                        const ClassInfo& controllerClass) {
    if (scene.rootScene.empty())
        return nullptr;
    auto root = document.sceneWithIdentifier(scene.rootScene);
    if (!root)
        return storyboardError(kStoryboardUnknownScene, context + ": root scene " + quoted(scene.rootScene) +
                                                            " is not in the document");
    if (!root->rootScene.empty() || !controllerClass.isKindOf("UINavigationController"))
        return malformed(context,
                         "only a UINavigationController scene has a root scene, and that root is not "
                         "a navigation controller scene");
    return nullptr;
}

/// The segue's destination and class; its trigger is the scene's checker's.
ErrorPtr checkSegue(const std::string& context, const Document& document, const Segue& segue) {
    if (!document.sceneWithIdentifier(segue.destination))
        return storyboardError(kStoryboardUnknownScene, context + ": segue " + quoted(segue.identifier) +
                                                            " leads to unknown scene " +
                                                            quoted(segue.destination));
    // A segue without a class name is complete once its destination is known to exist.
    if (segue.className.empty())
        return nullptr;
    const ClassInfo* segueClass = ClassRegistry::shared().classNamed(segue.className);
    if (!segueClass || !segueClass->factory || !segueClass->isKindOf("UIStoryboardSegue"))
        return storyboardError(kStoryboardUnknownClass, context + ": unknown segue class " +
                                                            quoted(segue.className) + " for segue " +
                                                            quoted(segue.identifier));
    return nullptr;
}

} // namespace

// The controller's class is settled first because it becomes the owner class of the checker. Bar
// button items, objects and the view are then declared in one checker, so an id must be unique
// across all of them, prototype cells aside. Connections and segue triggers follow last and may
// name an object from each of these groups.
ErrorPtr checkScene(const Document& document, const Scene& scene) {
    const std::string context = scene.context(document.name);
    const ClassInfo* controllerClass = nullptr;
    if (ErrorPtr error = checkController(context, scene, controllerClass))
        return error;
    if (ErrorPtr error = checkRootScene(context, document, scene, *controllerClass))
        return error;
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
        if (ErrorPtr error = checkSegue(context, document, segue))
            return error;
        if (ErrorPtr error = checker.checkTrigger(segue))
            return error;
    }
    return nullptr;
}

// With a null owner, connections at the owner's end pass without a class check, while ids that
// were not declared are still refused.
ErrorPtr checkNibGraph(const std::string& context, const Graph& graph) {
    return Checker(context, nullptr).checkGraph(graph);
}

} // namespace ui::storyboard
