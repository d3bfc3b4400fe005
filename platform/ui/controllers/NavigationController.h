#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/NavigationBar.h"

#include <memory>
#include <vector>

namespace ui {

/// A stack of controllers under a navigation bar: the top one's view fills the space below the bar.
/// Pushing and popping slide the views horizontally (or swap them at once when not animated).
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    static std::shared_ptr<NavigationController>
    create(const ViewControllerPtr& rootViewController = nullptr);
    NavigationController();

    const std::vector<ViewControllerPtr>& viewControllers() const { return viewControllers_; }
    void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated = false);
    ViewControllerPtr topViewController() const;
    /// The presented controller of the top one, else the top one.
    ViewControllerPtr visibleViewController() const;

    /// Ignored for a controller already on the stack.
    void pushViewController(const ViewControllerPtr& controller, bool animated);
    /// The controller taken off; none when only the root is left.
    ViewControllerPtr popViewControllerAnimated(bool animated);
    /// The controllers taken off, bottom first.
    std::vector<ViewControllerPtr> popToRootViewControllerAnimated(bool animated);

    /// Made with the controller; its items follow the stack.
    const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBar_->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void loadView() override;

protected:
    std::vector<ViewControllerPtr> appearanceChildren() const override;

private:
    graphics::Rect contentFrame();
    void adopt(const ViewControllerPtr& controller);
    void syncBarItems();
    /// Shows `incoming` in place of `outgoing` (either may be none), sliding from the right when pushing.
    void transition(const ViewControllerPtr& outgoing, const ViewControllerPtr& incoming, bool pushing,
                    bool animated);

    std::vector<ViewControllerPtr> viewControllers_;
    std::shared_ptr<NavigationBar> navigationBar_;
};

} // namespace ui
