#pragma once

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Error.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/controllers/StoryboardSegue.h"
#include "platform/ui/controllers/ViewControllerScene.h"
#include "platform/ui/controllers/ViewControllerTransitioning.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/views/View.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ModalPresentation;
class NavigationController;
class Window;

/// How a presented controller covers its presenter.
enum class ModalPresentationStyle : std::int64_t {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    /// The transitioning delegate's animator decides; the presenter's view stays.
    Custom = 4,
    /// Like FullScreen, but the presenter's view stays underneath.
    OverFullScreen = 5,
    OverCurrentContext = 6,
};

/// Who sent an action or a segue: objects travel as foundation::RuntimeObjectPtr (controls, bar button
/// items, controllers), values as themselves (an index path of a chosen row).
using Sender = std::any;

/// The object that sent `sender`, when it is one.
foundation::RuntimeObjectPtr senderObject(const Sender& sender);

/// Manages one screen: its view (loaded on first use, from its storyboard scene or as an empty view),
/// its appearance callbacks, its navigation item, segues and modal presentation. Main thread only.
class ViewController : public Responder {
public:
    using Completion = std::function<void()>;

    /// The size of the window a screen fills.
    static constexpr graphics::Size kScreenSize{375, 667};
    /// The platform's own modal slide from below.
    static constexpr double kPresentationDuration = 0.3;

    ViewController();
    ~ViewController() override;

    // The view.
    /// Loads the view on first use (loadView, then viewDidLoad).
    ViewPtr view();
    void setView(ViewPtr view);
    bool isViewLoaded() const { return view_ != nullptr; }
    /// Loads the view now when it is not loaded; the error of a storyboard scene that could not be wired
    /// (the view then holds what could be built). view() prints such an error instead.
    foundation::ErrorPtr loadViewIfNeeded();
    /// Builds the view: the storyboard scene's view tree, or an empty view of the screen's size.
    virtual void loadView();
    virtual void viewDidLoad();
    /// The storyboard's last step for a controller it made, after its attributes and outlets.
    virtual void awakeFromNib();

    // Appearance; the platform calls these around every transition that shows or hides the view.
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    /// True between viewWillAppear and viewWillDisappear.
    bool isVisible() const {
        return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
    }

    /// Also the navigation item's title.
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    /// Made on first use.
    const std::shared_ptr<NavigationItem>& navigationItem();

    ViewControllerPtr parentViewController() const { return parent_.lock(); }
    /// The parent, else the presenter, else (for the window's root or a controller no longer shown) the
    /// application.
    std::shared_ptr<Responder> nextResponder() const override;
    /// The nearest navigation controller among the receiver's parents.
    std::shared_ptr<NavigationController> navigationController() const;
    /// The storyboard the controller was made from, if any.
    std::shared_ptr<Storyboard> storyboard() const;
    /// The storyboard loader's: the scene the controller was made from.
    void setScene(std::shared_ptr<const ViewControllerScene> scene) { scene_ = std::move(scene); }

    // Segues.
    /// Makes the scene's segue `identifier` (a new destination from the storyboard), calls
    /// prepareForSegue, then performs it. An error (also printed) when there is no such segue.
    foundation::ErrorPtr performSegueWithIdentifier(const std::string& identifier, const Sender& sender = {});
    template <typename T>
    requires std::derived_from<T, foundation::RuntimeObject> foundation::ErrorPtr
    performSegueWithIdentifier(const std::string& identifier, const std::shared_ptr<T>& sender) {
        return performSegueWithIdentifier(
            identifier, Sender(std::static_pointer_cast<foundation::RuntimeObject>(sender)));
    }
    /// Called before a segue of this controller is performed; the base does nothing.
    virtual void prepareForSegue(StoryboardSegue& segue, const Sender& sender);

    // Modal presentation.
    /// Shows `controller` over the window (animated: by the transitioning delegate's animator, else a
    /// slide from below); `completion` runs on the main queue once it is shown. Ignored when the
    /// presenter already presents a controller or `controller` is presented elsewhere.
    void presentViewController(const ViewControllerPtr& controller, bool animated,
                               Completion completion = {});
    /// Dismisses the controller the receiver (or its parent) presents, else the receiver itself when it
    /// was presented; `completion` runs on the main queue afterwards.
    void dismissViewControllerAnimated(bool animated, Completion completion = {});
    /// The controller presented by the receiver or one of its parents.
    ViewControllerPtr presentedViewController() const;
    /// The controller that presented the receiver or one of its parents.
    ViewControllerPtr presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    /// Held weakly: its owner keeps it alive.
    std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
        return transitioningDelegate_.lock();
    }
    void setTransitioningDelegate(const std::shared_ptr<ViewControllerTransitioningDelegate>& delegate) {
        transitioningDelegate_ = delegate;
    }

    /// Sends the appearance callbacks to the receiver and its shown children. Containers and the
    /// platform's transitions call them in pairs.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    /// The children whose views are shown with the receiver's (a navigation controller's top one).
    virtual std::vector<ViewControllerPtr> appearanceChildren() const { return {}; }
    void setParentViewController(const ViewControllerPtr& parent) { parent_ = parent; }
    ViewControllerPtr selfController();

private:
    friend class ModalPresentation;
    friend class NavigationController;
    friend class TabBarController;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewControllerPtr rootAncestor();

    ViewPtr view_;
    foundation::ErrorPtr viewLoadError_;
    std::optional<std::string> title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::weak_ptr<ViewController> parent_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;

    std::shared_ptr<const ViewControllerScene> scene_;

    // Presentation.
    ViewControllerPtr presented_;
    std::weak_ptr<ViewController> presenting_;
    // Kept by the presenter from presentation until the end of the dismissal.
    std::shared_ptr<ModalPresentation> presentation_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
};

} // namespace ui
