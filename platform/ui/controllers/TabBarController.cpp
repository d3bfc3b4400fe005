/*
 * Keeps two parallel lists, screens and their tab bar items, plus an index into both. A tap on the
 * bar looks up the item's index and goes through setSelectedIndex, while replacing the screens
 * recomputes the index; both end in showSelected, which swaps the child view and sends appearance
 * callbacks if this controller is visible. Before the view loads only the index and the bar
 * change, and loadView later inserts whichever screen is selected then.
 */
#include "platform/ui/controllers/TabBarController.h"

#include <algorithm>

namespace ui {

namespace {

constexpr unsigned kFlexibleSize = AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight;

} // namespace

TabBarController::TabBarController()
    : tabBar_(TabBar::create({0, kScreenSize.height - TabBar::kHeight, kScreenSize.width, TabBar::kHeight})) {
    // The flexible top margin keeps the bar at the bottom edge when the parent's height changes.
    tabBar_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleTopMargin);
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> controllers) {
    std::erase(controllers, nullptr);
    // Taken before the lists are replaced, since the old index means nothing in the new list.
    const ViewControllerPtr outgoing = selectedViewController();
    std::vector<TabBarItemPtr> items;
    for (const auto& controller : controllers) {
        // Looks in the old lists, so this loop must run before they are overwritten below. A
        // screen that stays keeps its item; only a new one gets an item made from its title.
        TabBarItemPtr item = tabBarItemForViewController(controller);
        items.push_back(item ? item : TabBarItem::create(controller->title()));
        controller->setParentViewController(selfController());
    }
    for (const auto& controller : viewControllers_) {
        if (std::find(controllers.begin(), controllers.end(), controller) == controllers.end())
            controller->setParentViewController(nullptr);
    }
    viewControllers_ = std::move(controllers);
    items_ = std::move(items);
    tabBar_->setItems(items_);
    // This controller owns the bar and the bar holds the handler, so a strong capture would be a
    // cycle that keeps both alive.
    std::weak_ptr<TabBarController> weakSelf = std::static_pointer_cast<TabBarController>(selfController());
    tabBar_->setSelectionHandler([weakSelf](const TabBarItemPtr& item) {
        auto tabs = weakSelf.lock();
        if (!tabs)
            return;
        // Searched at tap time, so the index matches the current list and an item no longer in it
        // is ignored.
        auto found = std::find(tabs->items_.begin(), tabs->items_.end(), item);
        if (found != tabs->items_.end())
            tabs->setSelectedIndex(static_cast<std::size_t>(found - tabs->items_.begin()));
    });
    // The selection follows the screen, not the position: with A, B, C and B selected, the new
    // list B, D gives index 0 (B), A, C falls back to 0 (A), and an empty list gives kNoSelection.
    auto kept = std::find(viewControllers_.begin(), viewControllers_.end(), outgoing);
    selectedIndex_ = kept != viewControllers_.end()
                         ? static_cast<std::size_t>(kept - viewControllers_.begin())
                     : viewControllers_.empty() ? kNoSelection
                                                : 0;
    showSelected(outgoing);
}

TabBarItemPtr TabBarController::tabBarItemForViewController(const ViewControllerPtr& controller) const {
    auto found = std::find(viewControllers_.begin(), viewControllers_.end(), controller);
    return found == viewControllers_.end()
               ? nullptr
               : items_[static_cast<std::size_t>(found - viewControllers_.begin())];
}

void TabBarController::setSelectedIndex(std::size_t index) {
    // kNoSelection is the largest size_t, so it fails the range check as well and cannot be used
    // to clear the selection.
    if (index >= viewControllers_.size() || index == selectedIndex_)
        return;
    const ViewControllerPtr outgoing = selectedViewController();
    selectedIndex_ = index;
    showSelected(outgoing);
}

ViewControllerPtr TabBarController::selectedViewController() const {
    return selectedIndex_ < viewControllers_.size() ? viewControllers_[selectedIndex_] : nullptr;
}

void TabBarController::setSelectedViewController(const ViewControllerPtr& controller) {
    auto found = std::find(viewControllers_.begin(), viewControllers_.end(), controller);
    if (found != viewControllers_.end())
        setSelectedIndex(static_cast<std::size_t>(found - viewControllers_.begin()));
}

// Calls view(), so loadView may use it only after setView; earlier, it would start loading again.
graphics::Rect TabBarController::contentFrame() {
    graphics::Rect frame = view()->bounds();
    frame.size.height = std::max(0.0f, frame.size.height - TabBar::kHeight);
    return frame;
}

void TabBarController::showSelected(const ViewControllerPtr& outgoing) {
    const ViewControllerPtr incoming = selectedViewController();
    // Done before the early return because the items may be new even when the selected screen is
    // the same.
    tabBar_->setSelectedItem(selectedIndex_ < items_.size() ? items_[selectedIndex_] : nullptr);
    if (!isViewLoaded() || incoming == outgoing)
        return;
    const bool shown = isVisible();
    // A view that has since moved to another parent is left where it is.
    if (outgoing && outgoing->isViewLoaded() && outgoing->view()->superview() == view()) {
        if (shown)
            outgoing->beginAppearanceTransition(false, false);
        outgoing->view()->removeFromSuperview();
        if (shown)
            outgoing->endAppearanceTransition();
    }
    if (!incoming)
        return;
    // The view is inserted between the two calls, so viewWillAppear runs before it is in the tree
    // and viewDidAppear after.
    if (shown)
        incoming->beginAppearanceTransition(true, false);
    ViewPtr content = incoming->view();
    content->setFrame(contentFrame());
    content->setAutoresizingMask(kFlexibleSize);
    view()->insertSubviewBelowSubview(content, tabBar_);
    if (shown)
        incoming->endAppearanceTransition();
}

void TabBarController::loadView() {
    auto view = View::create({{0, 0}, kScreenSize});
    view->setAutoresizingMask(kFlexibleSize);
    view->addSubview(tabBar_);
    setView(view);
    // The bar is shown from now on: what the appearances hold at this moment applies to it.
    tabBar_->applyAppearance();
    // No appearance callbacks here: the transition of this controller passes them on through
    // appearanceChildren.
    if (auto selected = selectedViewController()) {
        ViewPtr content = selected->view();
        content->setFrame(contentFrame());
        content->setAutoresizingMask(kFlexibleSize);
        view->insertSubviewBelowSubview(content, tabBar_);
    }
}

std::vector<ViewControllerPtr> TabBarController::appearanceChildren() const {
    auto selected = selectedViewController();
    return selected ? std::vector<ViewControllerPtr>{selected} : std::vector<ViewControllerPtr>{};
}

} // namespace ui
