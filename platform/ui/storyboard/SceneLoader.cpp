/*
 * Builds live controllers and views from a parsed document in two passes. SceneLoader::instantiate
 * makes the controller, its bar button items and scene objects, wires what it can, and leaves a
 * LoadedScene on the controller; LoadedScene::loadView later builds the view with a second
 * GraphBuilder that is given the first pass's objects by id. Both passes go through the same lists
 * of outlets, actions and segues, and the builder's notion of new objects decides which pass makes
 * a connection. Within a pass the order is make, connect, connect segue triggers, awake, so
 * awakeFromNib sees finished connections.
 */
#include "platform/ui/storyboard/SceneLoader.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/ViewControllerScene.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/storyboard/DocumentFields.h"
#include "platform/ui/storyboard/Nib.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/views/PrototypeCellRegistry.h"
#include "platform/ui/views/View.h"

namespace ui::storyboard {

namespace {

using foundation::ClassRegistry;
using foundation::ErrorPtr;
using foundation::RuntimeObjectPtr;

// Gives the class name followed by the quoted document id. The object must not be null; connect
// checks both ends before it gets here.
std::string describe(const RuntimeObjectPtr& object, const std::string& id) {
    return object->className() + " " + quoted(id);
}

/// The registry's error for a key, restated with the document's names.
ErrorPtr keyError(const std::string& context, const ErrorPtr& error, const std::string& key,
                  const std::string& objectDescription) {
    // Only a wrong value type is told apart; whatever else the registry reports becomes an unknown
    // key.
    if (error->code() == foundation::kWrongValueType)
        return storyboardError(kStoryboardWrongValue,
                               context + ": wrong value for key " + quoted(key) + " on " + objectDescription);
    return storyboardError(kStoryboardUnknownKey,
                           context + ": unknown key " + quoted(key) + " on " + objectDescription);
}

// Applies the attributes in list order and stops at the first failure. Those set before it stay
// set, so the caller should give up the object on error.
ErrorPtr setAttributes(const std::string& context, foundation::RuntimeObject& object,
                       const std::vector<std::pair<std::string, foundation::Object>>& attributes,
                       const std::string& objectDescription) {
    for (const auto& [key, value] : attributes) {
        if (ErrorPtr error = ClassRegistry::shared().setValueForKey(object, key, value))
            return keyError(context, error, key, objectDescription);
    }
    return nullptr;
}

// Views and controllers are called directly through their own types. Another object is called by
// name only if it responds to the selector, so having no awakeFromNib is not an error.
void awake(const RuntimeObjectPtr& object) {
    if (auto view = std::dynamic_pointer_cast<View>(object))
        view->awakeFromNib();
    else if (auto controller = std::dynamic_pointer_cast<ViewController>(object))
        controller->awakeFromNib();
    else if (object && object->respondsToSelector("awakeFromNib"))
        // Other document objects (constraints, transition animators) get their awake call by name.
        foundation::ClassRegistry::shared().perform(*object, "awakeFromNib", nullptr);
}

} // namespace

// ownerIsNew tells whether the owner belongs to this pass: true while the controller is being
// instantiated, false when its view is loaded later. isNew uses it to decide who makes a
// connection between the owner and an earlier object.
GraphBuilder::GraphBuilder(std::string context, RuntimeObjectPtr owner, bool ownerIsNew)
    : context_(std::move(context)), owner_(std::move(owner)), ownerIsNew_(ownerIsNew) {}

void GraphBuilder::addKnownObjects(const std::unordered_map<std::string, RuntimeObjectPtr>& objects) {
    // insert keeps an entry that is already there, so if an id is added twice the first object
    // stays.
    known_.insert(objects.begin(), objects.end());
}

// Makes the object, then applies frame, mask, attributes, prototype cells and subviews in that
// order. A null result usually comes with *error set, but a caller that casts the result must also
// handle an object of the wrong type, for which *error is null. error itself must point to a
// variable.
RuntimeObjectPtr GraphBuilder::make(const ObjectNode& node, ErrorPtr* error) {
    ErrorPtr registryError;
    RuntimeObjectPtr object = ClassRegistry::shared().create(node.className, &registryError);
    if (!object) {
        *error =
            storyboardError(kStoryboardUnknownClass, context_ + ": unknown class " + quoted(node.className) +
                                                         (node.id.empty() ? "" : " for " + quoted(node.id)));
        return nullptr;
    }
    // Recorded before the subviews are made, so a parent comes before its children in made_ and is
    // awoken before them.
    made_.push_back(object);
    // An object without an id is still made and awoken, but no connection can name it. If an id is
    // repeated within one builder, the last object made holds it.
    if (!node.id.empty())
        objects_[node.id] = object;
    auto view = std::dynamic_pointer_cast<View>(object);
    // Rejecting these fields on other objects here is what lets the subview loop below use view
    // without a null test.
    if (!view &&
        (node.frame || node.autoresizingMask || !node.subviews.empty() || !node.prototypeCells.empty())) {
        *error = storyboardError(kStoryboardMalformed, context_ + ": " + node.description() +
                                                           " is not a view: it takes no frame, mask or "
                                                           "subviews");
        return nullptr;
    }
    if (view && node.frame)
        view->setFrame(*node.frame);
    if (view && node.autoresizingMask)
        view->setAutoresizingMask(*node.autoresizingMask);
    // Runs after the frame and mask, so an attribute that touches the same property has the last
    // word. On success this also resets *error to null, which the subview check below depends on.
    if ((*error = setAttributes(context_, *object, node.attributes, node.description())))
        return nullptr;
    if (!node.prototypeCells.empty()) {
        auto registry = std::dynamic_pointer_cast<PrototypeCellRegistry>(object);
        if (!registry) {
            *error = storyboardError(kStoryboardMalformed,
                                     context_ + ": " + node.description() + " takes no prototype cells");
            return nullptr;
        }
        for (const ObjectNode::PrototypeCell& cell : node.prototypeCells) {
            // The cell's objects are not made here. The registry gets a Nib that shares the parsed
            // graph and is given the same owner as this builder, so the cell's connections can
            // refer to that owner.
            registry->registerPrototypeCell(
                cell.reuseIdentifier,
                std::make_shared<Nib>(cell.graph,
                                      context_ + ": prototype cell " + quoted(cell.reuseIdentifier), owner_));
        }
    }
    for (const ObjectNode& subviewNode : node.subviews) {
        auto subview = std::dynamic_pointer_cast<View>(make(subviewNode, error));
        if (!subview) {
            // Two failures end here. If make failed, *error already says why and is kept; if it
            // made an object that is no View, *error is still null and is filled in now.
            if (!*error)
                *error = storyboardError(kStoryboardUnknownClass,
                                         context_ + ": " + subviewNode.description() + " is not a view");
            return nullptr;
        }
        view->addSubview(subview);
    }
    return object;
}

// Owner references win over ids, and objects of this builder win over those of an earlier pass.
// The result is null for an unknown id, and also for an owner reference when there is no owner.
RuntimeObjectPtr GraphBuilder::lookUp(const std::string& id) const {
    if (isOwnerReference(id))
        return owner_;
    if (auto found = objects_.find(id); found != objects_.end())
        return found->second;
    auto found = known_.find(id);
    return found == known_.end() ? nullptr : found->second;
}

// An owner reference counts as known even when owner_ is null. That way connect goes on to report
// the missing owner instead of skipping the connection.
bool GraphBuilder::knows(const std::string& id) const {
    return isOwnerReference(id) || objects_.contains(id) || known_.contains(id);
}

// Ids found only in known_ are not new, because the pass that made those objects has already
// handled the connections between them.
bool GraphBuilder::isNew(const std::string& id) const {
    return isOwnerReference(id) ? ownerIsNew_ : objects_.contains(id);
}

// Makes the connections that belong to this pass and silently skips the others. Take an outlet
// from the controller to a label in its view: during instantiate the label's id is unknown, so it
// is skipped; during loadView the label is new, so it is made. An outlet from the controller to a
// bar button item is made during instantiate, where both are new, and skipped during loadView,
// where neither is.
ErrorPtr GraphBuilder::connect(const std::vector<Outlet>& outlets, const std::vector<Action>& actions) {
    for (const Outlet& outlet : outlets) {
        if (!knows(outlet.source) || !knows(outlet.destination) ||
            (!isNew(outlet.source) && !isNew(outlet.destination)))
            continue;
        RuntimeObjectPtr source = lookUp(outlet.source);
        RuntimeObjectPtr destination = lookUp(outlet.destination);
        // Both ids passed knows, so a null here can only be an owner reference with no owner
        // behind it.
        if (!source || !destination)
            return storyboardError(kStoryboardUnknownObject, context_ + ": outlet " +
                                                                 quoted(outlet.property) +
                                                                 " needs an owner, and there is none");
        // The registry checks the property and the type of the destination. A wrong type gets its
        // own message naming both ends; other errors are reported as an unknown outlet.
        if (ErrorPtr error = ClassRegistry::shared().setObjectForKey(*source, outlet.property, destination)) {
            if (error->code() == foundation::kWrongValueType)
                return storyboardError(kStoryboardWrongValue,
                                       context_ + ": outlet " + quoted(outlet.property) + " on " +
                                           describe(source, outlet.source) + " cannot hold " +
                                           describe(destination, outlet.destination));
            return storyboardError(kStoryboardUnknownOutlet, context_ + ": unknown outlet " +
                                                                 quoted(outlet.property) + " on " +
                                                                 describe(source, outlet.source));
        }
    }
    for (const Action& action : actions) {
        if (!knows(action.source) || !knows(action.target) ||
            (!isNew(action.source) && !isNew(action.target)))
            continue;
        RuntimeObjectPtr source = lookUp(action.source);
        RuntimeObjectPtr target = lookUp(action.target);
        if (!source || !target)
            return storyboardError(kStoryboardUnknownObject, context_ + ": action " +
                                                                 quoted(action.selector) +
                                                                 " needs an owner, and there is none");
        // The selector is looked up on the target's class now, so a misspelt action fails while
        // loading and not at the first tap. An entry with an empty function counts as missing too.
        const foundation::ClassInfo* targetClass = ClassRegistry::shared().classOf(*target);
        const foundation::Method* method = targetClass ? targetClass->findMethod(action.selector) : nullptr;
        if (!method || !*method)
            return storyboardError(kStoryboardUnknownAction, context_ + ": unknown action " +
                                                                 quoted(action.selector) + " on " +
                                                                 describe(target, action.target));
        // A control can take several actions, each with its own events. A bar button item is given
        // a single target and selector, so action.events plays no part for it.
        if (auto control = std::dynamic_pointer_cast<Control>(source)) {
            control->addTarget(target, action.selector, action.events);
        } else if (auto item = std::dynamic_pointer_cast<BarButtonItem>(source)) {
            item->setTarget(target);
            item->setAction(action.selector);
        } else {
            return storyboardError(kStoryboardUnknownAction,
                                   context_ + ": action " + quoted(action.selector) + " comes from " +
                                       describe(source, action.source) + ", which sends no actions");
        }
    }
    return nullptr;
}

// Makes each trigger perform its segue on the controller. Only triggers made by this builder are
// handled: bar button items during instantiate and controls in the view during loadView, so the
// handler is not added twice. A segue without a trigger is passed over, since make stores no empty
// id, and can still be performed by its identifier.
ErrorPtr GraphBuilder::connectSegueTriggers(const std::vector<Segue>& segues,
                                            const std::shared_ptr<ViewController>& controller) {
    // The controller owns the view and navigation item that hold these handlers, so a strong
    // pointer captured in them would form a cycle and keep the controller alive. Once it is gone,
    // lock gives null and the handler does nothing.
    std::weak_ptr<ViewController> weakController = controller;
    for (const Segue& segue : segues) {
        if (isOwnerReference(segue.trigger) || !objects_.contains(segue.trigger))
            continue;
        RuntimeObjectPtr trigger = objects_.at(segue.trigger);
        // Copied into the handlers, which may run long after this loop variable has ended.
        const std::string identifier = segue.identifier;
        if (auto control = std::dynamic_pointer_cast<Control>(trigger)) {
            control->addTarget(
                weakController,
                [weakController, identifier](const ControlPtr& sender) {
                    if (auto source = weakController.lock())
                        source->performSegueWithIdentifier(identifier, sender);
                },
                segue.triggerEvents);
        } else if (auto item = std::dynamic_pointer_cast<BarButtonItem>(trigger)) {
            item->setHandler([weakController, identifier](const BarButtonItemPtr& sender) {
                if (auto source = weakController.lock())
                    source->performSegueWithIdentifier(identifier, sender);
            });
        } else {
            return storyboardError(kStoryboardUnknownAction,
                                   context_ + ": segue " + quoted(identifier) + " is triggered by " +
                                       describe(trigger, segue.trigger) + ", which sends no actions");
        }
    }
    return nullptr;
}

// Call this after the connections are made, so that awakeFromNib can use outlets. Calling it twice
// would awake the objects twice, since made_ is not cleared.
void GraphBuilder::awakeAll() {
    for (const RuntimeObjectPtr& object : made_)
        awake(object);
}

namespace {

/// A controller's scene with the objects made with the controller (bar button items, scene objects such
/// as transitioning delegates), by id, which the view's connections may name.
class LoadedScene final : public ViewControllerScene {
public:
    LoadedScene(std::shared_ptr<Storyboard> storyboard, std::shared_ptr<const Scene> scene)
        : storyboard_(std::move(storyboard)), scene_(std::move(scene)) {}

    // Takes the objects of the first pass. loadView needs them to resolve connections between the
    // view and, for example, a bar button item, and the map also keeps those objects alive as long
    // as the scene.
    void setObjects(std::unordered_map<std::string, RuntimeObjectPtr> objects) {
        objects_ = std::move(objects);
    }

    std::shared_ptr<Storyboard> storyboard() const override { return storyboard_; }
    bool hasView() const override { return scene_->view.has_value(); }
    ErrorPtr loadView(const std::shared_ptr<ViewController>& controller) const override;
    std::shared_ptr<StoryboardSegue> segueWithIdentifier(const std::string& identifier,
                                                         const std::shared_ptr<ViewController>& source,
                                                         ErrorPtr* error) const override;

private:
    std::shared_ptr<Storyboard> storyboard_;
    std::shared_ptr<const Scene> scene_;
    std::unordered_map<std::string, RuntimeObjectPtr> objects_;
};

// Builds the view for a controller that already exists. Requires hasView() to be true, because the
// optional view is dereferenced without a test.
ErrorPtr LoadedScene::loadView(const std::shared_ptr<ViewController>& controller) const {
    const std::string context = scene_->context(storyboard_ ? storyboard_->name() : "");
    GraphBuilder builder(context, controller, false);
    builder.addKnownObjects(objects_);
    ErrorPtr error;
    auto root = std::dynamic_pointer_cast<View>(builder.make(*scene_->view, &error));
    if (!root) {
        if (!error)
            error = storyboardError(kStoryboardUnknownClass, context + ": the scene's view is not a UIView");
        // Even on failure the controller gets a plain screen-sized view, so it is not left without
        // one. The error is still returned, and no connection or awake call is made on this path.
        controller->setView(View::create({{0, 0}, ViewController::kScreenSize}));
        return error;
    }
    // Installed before connecting, so outlet setters and awakeFromNib run with the root already in
    // place.
    controller->setView(root);
    if (!error)
        error = builder.connect(scene_->outlets, scene_->actions);
    if (!error)
        error = builder.connectSegueTriggers(scene_->segues, controller);
    // Runs even if a connection failed: the view is installed by now and stays in use, so its
    // objects still get their awake call while the error goes to the caller.
    builder.awakeAll();
    return error;
}

std::shared_ptr<StoryboardSegue>
LoadedScene::segueWithIdentifier(const std::string& identifier, const std::shared_ptr<ViewController>& source,
                                 ErrorPtr* error) const {
    const Segue* node = scene_->segueWithIdentifier(identifier);
    // Covers an identifier the scene does not have and a scene without a storyboard, from which no
    // destination could be made. Without a storyboard the message names the source's class instead
    // of the scene.
    if (!node || !storyboard_) {
        const std::string where = storyboard_ ? scene_->context(storyboard_->name()) : source->className();
        *error =
            storyboardError(kStoryboardUnknownSegue, where + ": there is no segue " + quoted(identifier));
        return nullptr;
    }
    // The destination is made before the segue object, so a failure returns the storyboard's own
    // error and nothing is set up.
    ViewControllerPtr destination =
        storyboard_->instantiateViewControllerWithIdentifier(node->destination, error);
    if (!destination)
        return nullptr;
    std::shared_ptr<StoryboardSegue> segue;
    // An empty class, one the registry cannot create and one that is no StoryboardSegue all lead
    // to the plain StoryboardSegue below, without an error.
    if (!node->className.empty())
        segue = std::dynamic_pointer_cast<StoryboardSegue>(ClassRegistry::shared().create(node->className));
    if (!segue)
        segue = std::make_shared<StoryboardSegue>();
    segue->setUp(identifier, source, destination, node->kind, node->animated);
    return segue;
}

} // namespace

// Makes the controller and everything that does not need its view. On failure it returns null with
// *error set, and the half-built controller is dropped without being awoken. error must not be
// null.
std::shared_ptr<ViewController> SceneLoader::instantiate(const std::shared_ptr<Storyboard>& storyboard,
                                                         const Document& document,
                                                         const std::shared_ptr<const Scene>& scene,
                                                         ErrorPtr* error) {
    const std::string context = scene->context(document.name);
    ErrorPtr problem;
    auto controller =
        std::dynamic_pointer_cast<ViewController>(ClassRegistry::shared().create(scene->className, &problem));
    if (!controller) {
        *error =
            storyboardError(kStoryboardUnknownClass,
                            context + ": unknown class " + quoted(scene->className) + " for the controller");
        return nullptr;
    }
    // The local pointer is kept because the scene goes to the controller now, while its objects
    // are handed over only after they are made and connected.
    auto loaded = std::make_shared<LoadedScene>(storyboard, scene);
    controller->setScene(loaded);
    if ((*error =
             setAttributes(context, *controller, scene->attributes, scene->className + " \"controller\"")))
        return nullptr;
    if (scene->navigationTitle)
        controller->navigationItem()->setTitle(scene->navigationTitle);

    GraphBuilder builder(context, controller, true);
    std::vector<BarButtonItemPtr> left;
    std::vector<BarButtonItemPtr> right;
    // Goes through both lists with one loop. The address of the list tells the sides apart further
    // down, which is why these are pointers and not copies.
    for (const auto* side : {&scene->leftBarButtonItems, &scene->rightBarButtonItems}) {
        for (const ObjectNode& node : *side) {
            auto item = std::dynamic_pointer_cast<BarButtonItem>(builder.make(node, error));
            if (!item) {
                if (!*error)
                    *error = storyboardError(kStoryboardUnknownClass, context + ": class " +
                                                                          quoted(node.className) +
                                                                          " is not a UIBarButtonItem");
                return nullptr;
            }
            (side == &scene->leftBarButtonItems ? left : right).push_back(item);
        }
    }
    // An empty list is not applied, so items the controller's own class may have set stay in
    // place.
    if (!left.empty())
        controller->navigationItem()->setLeftBarButtonItems(std::move(left));
    if (!right.empty())
        controller->navigationItem()->setRightBarButtonItems(std::move(right));
    // These may be of any class, so unlike the bar button items the result is not cast, and null
    // can only mean that make failed.
    for (const ObjectNode& node : scene->objects) {
        if (!builder.make(node, error))
            return nullptr;
    }
    if ((*error = builder.connect(scene->outlets, scene->actions)))
        return nullptr;
    if ((*error = builder.connectSegueTriggers(scene->segues, controller)))
        return nullptr;
    // Must follow the last make, since objects() is copied here and objects made later would be
    // missing from the view's connections.
    loaded->setObjects(builder.objects());

    // Only a navigation controller can have a root scene. The root is made by a recursive call
    // from the same document, and is therefore complete and awoken before the navigation
    // controller is.
    if (!scene->rootScene.empty()) {
        auto navigation = std::dynamic_pointer_cast<NavigationController>(controller);
        auto rootScene = document.sceneWithIdentifier(scene->rootScene);
        if (!navigation || !rootScene) {
            *error =
                storyboardError(kStoryboardUnknownScene,
                                context + ": root scene " + quoted(scene->rootScene) + " cannot be shown");
            return nullptr;
        }
        auto root = instantiate(storyboard, document, rootScene, error);
        if (!root)
            return nullptr;
        navigation->setViewControllers({root});
    }
    // The objects made here come first and the controller last, so its awakeFromNib finds them
    // ready. Its view is not built at this point.
    builder.awakeAll();
    controller->awakeFromNib();
    return controller;
}

} // namespace ui::storyboard
