/*
 * Adds controllers, bars, windows, alerts and segues to the class registry, on top of the basic
 * views. Values are registered as properties with a setter and a getter, connections to other
 * objects as outlets with a setter only, and many messages as bare selector names with no code
 * attached here. The public function first brings in the basic view classes, whose names several
 * entries use as their base, and then runs the local groups in order, all of it once per process.
 */
#include "platform/ui/storyboard/UIKitControllerClasses.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/MailComposeViewController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/StoryboardSegue.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/storyboard/UIKitClasses.h"
#include "platform/ui/storyboard/UIValueConversions.h"

#include <mutex>

namespace ui {

namespace {

using foundation::ClassBuilder;

// The getter half of an enum property: it turns an enumerator into the registry's int64_t. The
// matching setters cast the number back without a range check, so a value that was read can be
// written again unchanged.
template <typename Enum> std::int64_t raw(Enum value) {
    return static_cast<std::int64_t>(value);
}

// The entries run from base to derived: UIResponder, then UIViewController, then the navigation
// and mail controllers that name it as their base.
void registerControllers() {
    // selector gives the registry a name only, with no lambda to run, unlike the method calls used
    // for the basic views. Each colon in a name stands for one argument, so
    // "prepareForSegue:sender:" takes two, and the colons must be kept for a name to match.
    ClassBuilder<Responder>("UIResponder", "")
        .selector("becomeFirstResponder")
        .selector("resignFirstResponder")
        .selector("remoteControlReceivedWithEvent:");

    // The title may be absent and then reads as an empty string. The transitioning delegate is an
    // outlet, so it is connected as an object of the declared type and has no getter here.
    ClassBuilder<ViewController>("UIViewController", "UIResponder")
        .property<std::string>(
            "title", [](ViewController& controller, const std::string& title) { controller.setTitle(title); },
            [](const ViewController& controller) { return controller.title().value_or(""); })
        .property<std::int64_t>(
            "modalPresentationStyle",
            [](ViewController& controller, std::int64_t style) {
                controller.setModalPresentationStyle(static_cast<ModalPresentationStyle>(style));
            },
            [](const ViewController& controller) { return raw(controller.modalPresentationStyle()); })
        .outlet<ViewControllerTransitioningDelegate>(
            "transitioningDelegate",
            [](ViewController& controller,
               const std::shared_ptr<ViewControllerTransitioningDelegate>& delegate) {
                controller.setTransitioningDelegate(delegate);
            })
        .selector("viewDidLoad")
        .selector("viewWillAppear:")
        .selector("viewDidAppear:")
        .selector("viewWillDisappear:")
        .selector("viewDidDisappear:")
        .selector("prepareForSegue:sender:")
        .selector("performSegueWithIdentifier:sender:")
        .selector("presentViewController:animated:completion:")
        .selector("dismissViewControllerAnimated:completion:");

    ClassBuilder<NavigationController>("UINavigationController", "UIViewController")
        .property<bool>(
            "navigationBarHidden",
            [](NavigationController& navigation, bool hidden) { navigation.setNavigationBarHidden(hidden); },
            [](const NavigationController& navigation) { return navigation.isNavigationBarHidden(); })
        .selector("pushViewController:animated:")
        .selector("popViewControllerAnimated:")
        .selector("popToRootViewControllerAnimated:");

    // Only the subject is a plain value with a property. Recipients, body and delegate are known
    // by selector name alone, so a document has no attribute key for them in this entry.
    ClassBuilder<MailComposeViewController>("MFMailComposeViewController", "UIViewController")
        .property<std::string>(
            "subject",
            [](MailComposeViewController& composer, const std::string& subject) {
                composer.setSubject(subject);
            },
            [](const MailComposeViewController& composer) { return composer.subject(); })
        .selector("setToRecipients:")
        .selector("setMessageBody:isHTML:")
        .selector("setMailComposeDelegate:");

    ClassBuilder<StoryboardSegue>("UIStoryboardSegue", "").selector("perform");
}

void registerBarsAndWindows() {
    ClassBuilder<NavigationBar>("UINavigationBar", "UIView")
        .property<std::int64_t>(
            "barStyle",
            [](NavigationBar& bar, std::int64_t style) { bar.setBarStyle(static_cast<BarStyle>(style)); },
            [](const NavigationBar& bar) { return raw(bar.barStyle()); });

    // What a bar button item does is split in two: "action" is a string and therefore a property,
    // while "target" is an object and therefore an outlet. The target is declared as
    // RuntimeObject, not as a view or controller, because the receiver may be of any registered
    // class. Setting one does not set the other.
    ClassBuilder<BarButtonItem>("UIBarButtonItem", "")
        .property<std::string>(
            "title", [](BarButtonItem& item, const std::string& title) { item.setTitle(title); },
            [](const BarButtonItem& item) { return item.title().value_or(""); })
        .property<graphics::ImagePtr>(
            "image", [](BarButtonItem& item, const graphics::ImagePtr& image) { item.setImage(image); },
            [](const BarButtonItem& item) { return item.image(); })
        .property<std::int64_t>(
            "style",
            [](BarButtonItem& item, std::int64_t style) {
                item.setStyle(static_cast<BarButtonItemStyle>(style));
            },
            [](const BarButtonItem& item) { return raw(item.style()); })
        .property<bool>(
            "enabled", [](BarButtonItem& item, bool enabled) { item.setEnabled(enabled); },
            [](const BarButtonItem& item) { return item.isEnabled(); })
        .property<std::string>(
            "action", [](BarButtonItem& item, const std::string& action) { item.setAction(action); },
            [](const BarButtonItem& item) { return item.action(); })
        .outlet<View>("customView", [](BarButtonItem& item,
                                       const std::shared_ptr<View>& view) { item.setCustomView(view); })
        .outlet<foundation::RuntimeObject>(
            "target",
            [](BarButtonItem& item, const foundation::RuntimeObjectPtr& target) { item.setTarget(target); });

    // The root controller is an outlet typed as ViewController, so controllers derived from it,
    // such as a navigation or tab bar controller, can be connected as well.
    ClassBuilder<Window>("UIWindow", "UIView")
        .outlet<ViewController>("rootViewController",
                                [](Window& window, const ViewControllerPtr& controller) {
                                    window.setRootViewController(controller);
                                })
        .selector("makeKeyAndVisible");

    // Title and message read as empty strings when absent. The cancel index is passed through as a
    // signed number without a cast or a range check.
    ClassBuilder<AlertView>("UIAlertView", "UIView")
        .property<std::string>(
            "title", [](AlertView& alert, const std::string& title) { alert.setTitle(title); },
            [](const AlertView& alert) { return alert.title().value_or(""); })
        .property<std::string>(
            "message", [](AlertView& alert, const std::string& message) { alert.setMessage(message); },
            [](const AlertView& alert) { return alert.message().value_or(""); })
        .property<std::int64_t>(
            "cancelButtonIndex",
            [](AlertView& alert, std::int64_t index) { alert.setCancelButtonIndex(index); },
            [](const AlertView& alert) { return alert.cancelButtonIndex(); })
        .selector("show")
        .selector("dismissWithClickedButtonIndex:animated:");
}

// UITabBarController names UIViewController as its base, which is why this group runs after the
// controllers.
void registerTabBars() {
    ClassBuilder<TabBarController>("UITabBarController", "UIViewController")
        .property<std::int64_t>(
            "selectedIndex",
            [](TabBarController& tabs, std::int64_t index) {
                // The registry number is signed and the controller's index is not: cast to
                // std::size_t, -1 would become the largest possible index. Negative numbers are
                // therefore ignored and the current selection stays, while 2 is passed on as index
                // 2.
                if (index >= 0)
                    tabs.setSelectedIndex(static_cast<std::size_t>(index));
            },
            [](const TabBarController& tabs) {
                // No selection is reported as -1 instead of the controller's own marker value.
                // Writing that -1 back is ignored by the setter, so it does not clear a selection
                // made in the meantime.
                return tabs.selectedIndex() == TabBarController::kNoSelection
                           ? std::int64_t{-1}
                           : static_cast<std::int64_t>(tabs.selectedIndex());
            });

    ClassBuilder<TabBar>("UITabBar", "UIView")
        .property<graphics::Color>(
            "tintColor", [](TabBar& bar, const graphics::Color& color) { bar.setTintColor(color); },
            [](const TabBar& bar) { return bar.tintColor(); });

    ClassBuilder<TabBarItem>("UITabBarItem", "")
        .property<std::string>(
            "title", [](TabBarItem& item, const std::string& title) { item.setTitle(title); },
            [](const TabBarItem& item) { return item.title().value_or(""); })
        .property<graphics::ImagePtr>(
            "image", [](TabBarItem& item, const graphics::ImagePtr& image) { item.setImage(image); },
            [](const TabBarItem& item) { return item.image(); })
        .property<graphics::ImagePtr>(
            "selectedImage",
            [](TabBarItem& item, const graphics::ImagePtr& image) { item.setSelectedImage(image); },
            [](const TabBarItem& item) { return item.selectedImage(); })
        .property<std::int64_t>(
            "tag", [](TabBarItem& item, std::int64_t tag) { item.setTag(tag); },
            [](const TabBarItem& item) { return item.tag(); });
}

} // namespace

void registerUIKitControllerClasses() {
    static std::once_flag registered;
    // The order follows the base names: the basic views supply UIView for bars, windows and
    // alerts, and the controllers come before the tab bar controller that builds on them.
    std::call_once(registered, [] {
        // Has its own once flag, separate from the one here, so it makes no difference if the
        // basic classes were registered earlier.
        registerUIKitClasses();
        registerApplicationClasses();
        registerControllers();
        registerBarsAndWindows();
        registerTabBars();
    });
}

} // namespace ui
