/*
 * Holds what one item contributes to a bar and reports edits through a single observer. Each
 * setter stores its value first and calls changed() last, so the observer reads the new state. The
 * same observer is handed on to the bar button items of both sides, so an edit to one of them
 * arrives by the same route.
 */
#include "platform/ui/controls/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(ViewPtr view) {
    titleView_ = std::move(view);
    changed();
}

BarButtonItemPtr NavigationItem::leftBarButtonItem() const {
    return leftItems_.empty() ? nullptr : leftItems_.front();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item) {
    setLeftBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)}
                               : std::vector<BarButtonItemPtr>{});
}

BarButtonItemPtr NavigationItem::rightBarButtonItem() const {
    return rightItems_.empty() ? nullptr : rightItems_.front();
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item) {
    setRightBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)}
                                : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) {
    leftItems_ = std::move(items);
    observe(leftItems_);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemPtr> items) {
    rightItems_ = std::move(items);
    observe(rightItems_);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

// Covers the button items already set; those set later receive the observer from their side's
// setter. Installing it does not call it.
void NavigationItem::setChangeObserver(std::function<void()> observer) {
    changeObserver_ = std::move(observer);
    observe(leftItems_);
    observe(rightItems_);
}

void NavigationItem::observe(const std::vector<BarButtonItemPtr>& items) {
    for (const auto& item : items) {
        if (item)
            item->setChangeObserver(changeObserver_);
    }
}

void NavigationItem::changed() {
    if (changeObserver_) {
        // Runs a copy, because the observer may replace changeObserver_ while it is still running.
        auto observer = changeObserver_;
        observer();
    }
}

} // namespace ui
