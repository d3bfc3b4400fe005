/*
 * Builds the bar's views from the last item of its list and lays them out around a centred title.
 * setItems and the items' change observers both lead to itemsDidChange, which discards the old
 * item views, makes new ones and lays out at once. Taps come back through button closures that
 * hold the item or the bar weakly and end in the item's sendAction or the back handler. The status
 * area, hairline and spinner are made on the first rebuild, since their observer needs
 * shared_from_this, which a constructor cannot use. The bar must therefore be owned by a
 * shared_ptr before it gets items.
 */
#include "platform/ui/controls/NavigationBar.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ui {

namespace {

constexpr float kEdgeMargin = 8;
constexpr float kItemSpacing = 8;
constexpr float kMinimumItemWidth = 32;
constexpr float kHairlineThickness = 0.5f;
constexpr float kStatusSpinnerSize = 14;
// The back chevron: its box, the stroke, and the room it takes before the back button's title.
constexpr graphics::Size kChevronSize{12, 21};
constexpr float kChevronStroke = 2.5f;
constexpr float kChevronRoom = 18;

graphics::Color barColor(BarStyle style) {
    return style == BarStyle::Black ? graphics::Color::black() : graphics::Color::withWhite(0.97f);
}

graphics::Color titleColor(BarStyle style) {
    return style == BarStyle::Black ? graphics::Color::white() : graphics::Color::black();
}

graphics::Color hairlineColor(BarStyle style) {
    return style == BarStyle::Black ? graphics::Color::withWhite(0.2f) : graphics::Color::withWhite(0.7f);
}

/// A "<" of two rounded strokes meeting at the left, in `color`.
ViewPtr makeChevron(const graphics::Color& color) {
    auto chevron = View::create({{0, 0}, kChevronSize});
    chevron->setUserInteractionEnabled(false);
    // The tip lies one stroke width in from the left at half height, (2.5, 10.5), which leaves
    // room for the rounded ends.
    const graphics::Point tip{kChevronStroke, kChevronSize.height / 2};
    // The arms run 12 - 5 = 7 to the right of the tip and, at 45 degrees, 7 up or down. That makes
    // 7 * 1.414 = 9.9 along the stroke, plus 1.25 for the half stroke behind the tip, about 11.15
    // in all.
    const float reach = kChevronSize.width - 2 * kChevronStroke;
    const float length = reach * std::numbers::sqrt2_v<float> + kChevronStroke / 2;
    for (const float angle : {-std::numbers::pi_v<float> / 4, std::numbers::pi_v<float> / 4}) {
        graphics::LayerPtr stroke = graphics::Layer::create();
        stroke->setBounds({0, 0, length, kChevronStroke});
        // The anchor is the centre of the stroke's rounded end. Both strokes turn about it and
        // have it placed on the tip, so their ends coincide and the corner shows no gap.
        stroke->setAnchorPoint({kChevronStroke / 2 / length, 0.5f});
        stroke->setPosition(tip);
        stroke->setTransform(graphics::Transform3D::makeRotation(angle, 0, 0, 1));
        stroke->setCornerRadius(kChevronStroke / 2);
        stroke->setBackgroundColor(color);
        chevron->layer()->addSublayer(stroke);
    }
    return chevron;
}

} // namespace

std::shared_ptr<NavigationBar> NavigationBar::create(const graphics::Rect& frame) {
    return std::make_shared<NavigationBar>(frame);
}

NavigationBar::NavigationBar(const graphics::Rect& frame) : View(frame), titleLabel_(Label::create()) {
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // The label must exist by now, since the style colours it. The decorations do not exist yet
    // and are skipped.
    setBarStyle(NavigationBarAppearance::appearance().barStyle().value_or(BarStyle::Default));
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    setBackgroundColor(barColor(style));
    titleLabel_->setTextColor(titleColor(style));
    // One check covers all three decorations, because attachDecorations makes them together before
    // it calls this.
    if (statusArea_) {
        statusArea_->setBackgroundColor(barColor(style));
        hairline_->setBackgroundColor(hairlineColor(style));
        networkActivityIndicator_->setColor(titleColor(style));
    }
}

void NavigationBar::attachDecorations() {
    if (statusArea_)
        return;
    statusArea_ = View::create();
    statusArea_->setUserInteractionEnabled(false);
    hairline_ = View::create();
    hairline_->setUserInteractionEnabled(false);
    networkActivityIndicator_ = ActivityIndicatorView::create({0, 0, kStatusSpinnerSize, kStatusSpinnerSize});
    statusArea_->addSubview(networkActivityIndicator_);
    // The lowest places in the subview order keep the decorations behind the title and the items.
    insertSubviewAtIndex(statusArea_, 0);
    insertSubviewAtIndex(hairline_, 1);
    // Colours the new views, which earlier calls of setBarStyle had to skip.
    setBarStyle(barStyle_);
    // A strong reference in the observer closure would let the registration keep the bar alive.
    std::weak_ptr<NavigationBar> weakSelf = std::static_pointer_cast<NavigationBar>(shared_from_this());
    const std::shared_ptr<Application> application = Application::sharedApplication();
    networkActivityObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        kApplicationNetworkActivityIndicatorDidChangeNotification, application, nullptr,
        [weakSelf](const foundation::Notification&) {
            if (auto bar = weakSelf.lock())
                bar->showNetworkActivity(
                    Application::sharedApplication()->isNetworkActivityIndicatorVisible());
        });
    // The observer hears only of later changes, so the present state is read once here.
    showNetworkActivity(application->isNetworkActivityIndicatorVisible());
}

void NavigationBar::showNetworkActivity(bool visible) {
    if (visible)
        networkActivityIndicator_->startAnimating();
    else
        networkActivityIndicator_->stopAnimating();
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Replaced items may live on elsewhere, and their changes must no longer rebuild this bar.
    // Clearing comes before the new observers are set, so an item in both lists ends up with one.
    // Null items are not allowed in either list.
    for (const auto& item : items_)
        item->setChangeObserver({});
    items_ = std::move(items);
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

// With items A, B, C the top item is C and the back item is B; a single item has nothing to go
// back to.
std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

// Finds the item by identity; an item that has gone locks to null and cannot match. A rebuild
// replaces the buttons, so a view returned here should not be kept across item changes.
ViewPtr NavigationBar::viewForBarButtonItem(const BarButtonItem& item) const {
    for (const ShownItem& shown : shownItems_) {
        if (shown.item.lock().get() == &item)
            return shown.view;
    }
    return nullptr;
}

// Custom views and title views are only taken out of the bar. Their items still refer to them, so
// the next rebuild can show the same view again.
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
    // A custom view is used as it is: no action is attached, and the item's enabled flag is not
    // passed on to it.
    if (item->customView())
        return item->customView();
    auto button = Button::buttonWithType(ButtonType::System);
    button->setTitle(item->title(), ControlState::Normal);
    button->setImage(item->image(), ControlState::Normal);
    // Colour lookup tries Normal before the button type's defaults, so this replaces the system
    // tint in every state.
    button->setTitleColor(titleColor(barStyle_), ControlState::Normal);
    button->setEnabled(item->isEnabled());
    // The button does not keep its item alive; a tap after the item has gone does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addAction(
        [weakItem](const ControlPtr&) {
            if (auto tapped = weakItem.lock())
                tapped->sendAction();
        },
        ControlEvents::TouchUpInside);
    return button;
}

ViewPtr NavigationBar::makeBackButton(const std::string& title) {
    auto button = Button::buttonWithType(ButtonType::System);
    button->setTitle(title, ControlState::Normal);
    button->setTitleColor(titleColor(barStyle_), ControlState::Normal);
    // A long title is cut with an ellipsis where the bar gives the button no more room.
    button->titleLabel()->setLineBreakMode(LineBreakMode::ByTruncatingTail);
    // The left inset of 18 holds the 12 wide chevron and a gap of 6 before the title, and it
    // counts in the button's fitted width.
    button->setContentEdgeInsets({0, kChevronRoom, 0, 0});
    ViewPtr chevron = makeChevron(titleColor(barStyle_));
    // Centred on the still empty button; its flexible margins keep it centred as the bar sizes it.
    chevron->setFrame({0, -kChevronSize.height / 2, kChevronSize.width, kChevronSize.height});
    // At height 0 the chevron spans -10.5 to 10.5. When the button grows to 44, each margin takes
    // 22, so the chevron starts at 11.5, which is (44 - 21) / 2.
    chevron->setAutoresizingMask(AutoresizingMask::FlexibleTopMargin |
                                 AutoresizingMask::FlexibleBottomMargin);
    button->addSubview(chevron);
    std::weak_ptr<NavigationBar> weakSelf = std::static_pointer_cast<NavigationBar>(shared_from_this());
    button->addAction(
        [weakSelf](const ControlPtr&) {
            auto bar = weakSelf.lock();
            if (bar && bar->backHandler_) {
                // The handler may set new items or another handler while it runs. The copy keeps
                // the running function alive, and the locked pointer does the same for the bar.
                auto handler = bar->backHandler_;
                handler();
            }
        },
        ControlEvents::TouchUpInside);
    return button;
}

void NavigationBar::itemsDidChange() {
    // The decorations go in first and the old views come out before the lists are filled again;
    // otherwise removeItemViews would discard the new views.
    attachDecorations();
    removeItemViews();
    // Views cannot take subviews while they are being made, so the title joins the bar here.
    if (titleLabel_->superview().get() != this)
        addSubview(titleLabel_);
    auto top = topItem();
    titleLabel_->setText(top ? top->title() : std::nullopt);
    // The label stays in the bar and is only hidden behind a title view, so a later item without
    // one can show its title again.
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
    // Left items take the back button's place, so the two are never shown together.
    if (top && back && top->leftBarButtonItems().empty() && !top->hidesBackButton()) {
        // "Back" stands in only for a missing title; an empty one is kept and leaves just the
        // chevron.
        auto button = makeBackButton(back->title().value_or("Back"));
        backButton_ = button;
        addSubview(button);
    }
    for (const ShownItem& shown : shownItems_)
        addSubview(shown.view);
    setNeedsLayout();
    // Laying out now means the new views have their frames when this returns.
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    const graphics::Rect bounds = this->bounds();
    const float height = bounds.size.height;
    // Both lie outside the bar's bounds, the status area above and the hairline below, so they
    // need a bar that does not clip its subviews.
    if (statusArea_) {
        statusArea_->setFrame(
            {bounds.origin.x, bounds.origin.y - kStatusAreaHeight, bounds.size.width, kStatusAreaHeight});
        hairline_->setFrame(
            {bounds.origin.x, bounds.origin.y + height, bounds.size.width, kHairlineThickness});
        networkActivityIndicator_->setFrame({kEdgeMargin, (kStatusAreaHeight - kStatusSpinnerSize) / 2,
                                             kStatusSpinnerSize, kStatusSpinnerSize});
    }
    // Returns the width used, so the caller can move its edge inwards. In a bar 44 high, a button
    // that fits 20 by 18 becomes 32 by 44, while other views keep their own size and are centred
    // vertically. The cap is applied after the minimum, so it must not be below 32.
    auto place = [height](const ViewPtr& view, float x, bool fromRight,
                          float widest = std::numeric_limits<float>::infinity()) {
        graphics::Size size = view->bounds().size;
        if (std::dynamic_pointer_cast<Button>(view)) {
            size = view->sizeThatFits({0, height});
            size.width = std::min(std::max(size.width, kMinimumItemWidth), widest);
            size.height = height;
        }
        const float originX = fromRight ? x - size.width : x;
        view->setFrame({originX, (height - size.height) / 2, size.width, size.height});
        return size.width;
    };
    float left = bounds.origin.x + kEdgeMargin;
    float right = bounds.origin.x + bounds.size.width - kEdgeMargin;
    // Right items run inwards from the edge, the first in the list outermost. In a 320 wide bar
    // the edge starts at 312; a 40 wide item takes 272 to 312 and the next one ends at 312 - 48 =
    // 264.
    for (const ShownItem& shown : shownItems_) {
        if (!shown.left)
            right -= place(shown.view, right, true) + kItemSpacing;
    }
    // The back button takes at most half of what the right items leave, so a long title stays in the bar.
    if (backButton_)
        left +=
            place(backButton_, left, false, std::max(kMinimumItemWidth, (right - left) / 2)) + kItemSpacing;
    // Left items run from the left edge inwards in list order, starting at the margin because no
    // back button is shown beside them.
    for (const ShownItem& shown : shownItems_) {
        if (shown.left)
            left += place(shown.view, left, false) + kItemSpacing;
    }
    // The title is centred on the bar, narrowed symmetrically so that it clears the items.
    const float centre = bounds.origin.x + bounds.size.width / 2;
    // With centre 160, left 144 and right 264 the half width is min(16, 104) = 16, so the title
    // spans 144 to 176. Items that reach past the centre, say left 180, would give -20; the lower
    // bound of 0 makes the title empty instead of negative.
    const float halfWidth = std::max(0.0f, std::min(centre - left, right - centre));
    const graphics::Rect titleFrame{centre - halfWidth, 0, halfWidth * 2, height};
    titleLabel_->setFrame(titleFrame);
    if (titleView_) {
        // A title view keeps the size it came with and is not narrowed, so it needs a size before
        // it is shown.
        graphics::Size size = titleView_->bounds().size;
        titleView_->setFrame({centre - size.width / 2, (height - size.height) / 2, size.width, size.height});
    }
}

} // namespace ui
