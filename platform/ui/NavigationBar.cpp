/*
 * Shows the top item of a stack of navigation items: its title or title view, its bar buttons and,
 * where allowed, a back button. setItems subscribes to the items, and each change they report
 * leads to itemsDidChange, which throws the item views away, builds new ones from the top item and
 * lays them out at once. Views made for bar button items are therefore short-lived, and
 * viewForBarButtonItem has to be asked again after a change.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

namespace {

constexpr float kEdgeMargin = 8;
constexpr float kItemSpacing = 8;
constexpr float kMinimumItemWidth = 32;

graphics::Color barColor(BarStyle style) {
    return style == BarStyle::Black ? graphics::Color::black() : graphics::Color::withWhite(0.97f);
}

graphics::Color titleColor(BarStyle style) {
    return style == BarStyle::Black ? graphics::Color::white() : graphics::Color::black();
}

} // namespace

std::shared_ptr<NavigationBar> NavigationBar::create(const graphics::Rect& frame) {
    return std::make_shared<NavigationBar>(frame);
}

NavigationBar::NavigationBar(const graphics::Rect& frame) : View(frame), titleLabel_(Label::create()) {
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // The style comes from the shared appearance, or the default if none is set there. setBarStyle
    // colours the title label, which must already exist.
    setBarStyle(NavigationBarAppearance::appearance().barStyle().value_or(BarStyle::Default));
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    setBackgroundColor(barColor(style));
    titleLabel_->setTextColor(titleColor(style));
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Items leaving the bar must stop reporting to it, or a later change to one would still
    // rebuild the bar.
    for (const auto& item : items_)
        item->setChangeObserver({});
    items_ = std::move(items);
    // The bar owns the items and they keep this callback, so a strong pointer would form a cycle.
    std::weak_ptr<NavigationBar> weakSelf = std::static_pointer_cast<NavigationBar>(shared_from_this());
    for (const auto& item : items_) {
        item->setChangeObserver([weakSelf] {
            if (auto bar = weakSelf.lock())
                bar->itemsDidChange();
        });
    }
    itemsDidChange();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    // The item just below the top: of three items it is index 1. The size check also keeps the
    // unsigned subtraction from wrapping.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

ViewPtr NavigationBar::viewForBarButtonItem(const BarButtonItem& item) const {
    for (const ShownItem& shown : shownItems_) {
        // Compared by identity; an expired entry locks to null and so cannot match.
        if (shown.item.lock().get() == &item)
            return shown.view;
    }
    return nullptr;
}

void NavigationBar::removeItemViews() {
    for (const ShownItem& shown : shownItems_)
        shown.view->removeFromSuperview();
    shownItems_.clear();
    if (backButton_)
        backButton_->removeFromSuperview();
    backButton_.reset();
    if (titleView_)
        titleView_->removeFromSuperview();
    titleView_.reset();
}

ViewPtr NavigationBar::makeItemView(const BarButtonItemPtr& item) {
    // A custom view is used as it is, and the bar attaches no tap action to it.
    if (item->customView())
        return item->customView();
    auto button = Button::buttonWithType(ButtonType::System);
    button->setTitle(item->title(), ControlState::Normal);
    button->setImage(item->image(), ControlState::Normal);
    button->setTitleColor(titleColor(barStyle_), ControlState::Normal);
    button->setEnabled(item->isEnabled());
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addAction(
        [weakItem](const ControlPtr&) {
            if (auto tapped = weakItem.lock())
                tapped->sendAction();
        },
        ControlEvents::TouchUpInside);
    return button;
}

void NavigationBar::itemsDidChange() {
    // The old views go first, because their fields and shownItems_ are filled again below.
    removeItemViews();
    // Views cannot take subviews while they are being made, so the title joins the bar here.
    if (titleLabel_->superview().get() != this)
        addSubview(titleLabel_);
    auto top = topItem();
    titleLabel_->setText(top ? top->title() : std::nullopt);
    titleLabel_->setHidden(top && top->titleView());
    if (top && top->titleView()) {
        titleView_ = top->titleView();
        addSubview(titleView_);
    }
    if (top) {
        for (const auto& item : top->leftBarButtonItems()) {
            if (item)
                shownItems_.push_back({item, makeItemView(item), true});
        }
        for (const auto& item : top->rightBarButtonItems()) {
            if (item)
                shownItems_.push_back({item, makeItemView(item), false});
        }
    }
    auto back = backItem();
    // Left items take the place of the back button, and a bar with a single item has nothing to go
    // back to. A previous item without a title gives "Back".
    if (top && back && top->leftBarButtonItems().empty() && !top->hidesBackButton()) {
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTitle(back->title().value_or("Back"), ControlState::Normal);
        button->setTitleColor(titleColor(barStyle_), ControlState::Normal);
        std::weak_ptr<NavigationBar> weakSelf = std::static_pointer_cast<NavigationBar>(shared_from_this());
        button->addAction(
            [weakSelf](const ControlPtr&) {
                auto bar = weakSelf.lock();
                if (bar && bar->backHandler_) {
                    // The copy keeps the function alive while it runs, even if it replaces the
                    // bar's handler.
                    auto handler = bar->backHandler_;
                    handler();
                }
            },
            ControlEvents::TouchUpInside);
        backButton_ = button;
        addSubview(button);
    }
    for (const ShownItem& shown : shownItems_)
        addSubview(shown.view);
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    const graphics::Rect bounds = this->bounds();
    const float height = bounds.size.height;
    // Buttons are measured, widened to at least kMinimumItemWidth and given the full bar height;
    // other views keep their size and are centred vertically. The returned width tells the caller
    // how far to move its edge.
    auto place = [height](const ViewPtr& view, float x, bool fromRight) {
        graphics::Size size = view->bounds().size;
        if (std::dynamic_pointer_cast<Button>(view)) {
            size = view->sizeThatFits({0, height});
            size.width = std::max(size.width, kMinimumItemWidth);
            size.height = height;
        }
        const float originX = fromRight ? x - size.width : x;
        view->setFrame({originX, (height - size.height) / 2, size.width, size.height});
        return size.width;
    };
    // The two edges move towards each other as items are placed, so the first right item ends up
    // outermost.
    float left = bounds.origin.x + kEdgeMargin;
    float right = bounds.origin.x + bounds.size.width - kEdgeMargin;
    if (backButton_)
        left += place(backButton_, left, false) + kItemSpacing;
    for (const ShownItem& shown : shownItems_) {
        if (shown.left)
            left += place(shown.view, left, false) + kItemSpacing;
        else
            right -= place(shown.view, right, true) + kItemSpacing;
    }
    // The title is centred on the bar, narrowed symmetrically so that it clears the items.
    const float centre = bounds.origin.x + bounds.size.width / 2;
    // In a bar 320 wide with a 60-wide back button, left is 8 + 60 + 8 = 76, right is 312 and the
    // centre 160. The smaller of 84 and 152 wins, giving a title from 76 to 244. If items reach
    // past the centre, the width becomes 0.
    const float halfWidth = std::max(0.0f, std::min(centre - left, right - centre));
    const graphics::Rect titleFrame{centre - halfWidth, 0, halfWidth * 2, height};
    titleLabel_->setFrame(titleFrame);
    // A title view keeps its own size and is centred without being narrowed to the free space.
    if (titleView_) {
        graphics::Size size = titleView_->bounds().size;
        titleView_->setFrame({centre - size.width / 2, (height - size.height) / 2, size.width, size.height});
    }
}

} // namespace ui
