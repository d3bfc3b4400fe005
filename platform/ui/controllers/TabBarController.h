#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/TabBar.h"
#include "platform/ui/controls/TabBarItem.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

/// Screens side by side behind a tab bar: the selected one's view fills the space above the bar, and
/// tapping a tab selects its screen. Each screen has one tab bar item, titled with the screen's title
/// when it is added.
class TabBarController : public ViewController {
public:
    static constexpr std::size_t kNoSelection = static_cast<std::size_t>(-1);

    TabBarController();

    const std::vector<ViewControllerPtr>& viewControllers() const { return viewControllers_; }
    /// Selects the first one when the selection is not among them any more.
    void setViewControllers(std::vector<ViewControllerPtr> controllers);
    /// The item of a screen of the controller; nullptr for any other.
    TabBarItemPtr tabBarItemForViewController(const ViewControllerPtr& controller) const;

    /// kNoSelection without screens.
    std::size_t selectedIndex() const { return selectedIndex_; }
    /// Ignored past the end.
    void setSelectedIndex(std::size_t index);
    ViewControllerPtr selectedViewController() const;
    /// Ignored for a controller that is not one of its screens.
    void setSelectedViewController(const ViewControllerPtr& controller);

    /// Made with the controller; takes the appearances again when the controller's view loads.
    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

    void loadView() override;

protected:
    std::vector<ViewControllerPtr> appearanceChildren() const override;

private:
    graphics::Rect contentFrame();
    void showSelected(const ViewControllerPtr& outgoing);

    std::vector<ViewControllerPtr> viewControllers_;
    std::vector<TabBarItemPtr> items_;
    std::size_t selectedIndex_ = kNoSelection;
    std::shared_ptr<TabBar> tabBar_;
};

} // namespace ui
