/*
 * Holds a button's content and its action, and reports edits to a single change observer. Each
 * setter stores its value and then calls changed(), while the factories fill the fields directly.
 * A tap goes through sendAction, which can reach both a handler and a target.
 */
#include "platform/ui/controls/BarButtonItem.h"

#include "platform/foundation/ClassRegistry.h"

namespace ui {

BarButtonItemPtr BarButtonItem::create(std::optional<std::string> title, BarButtonItemStyle style,
                                       const std::shared_ptr<foundation::RuntimeObject>& target,
                                       std::string action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->target_ = target;
    item->action_ = std::move(action);
    return item;
}

BarButtonItemPtr BarButtonItem::createWithImage(graphics::ImagePtr image, BarButtonItemStyle style,
                                                const std::shared_ptr<foundation::RuntimeObject>& target,
                                                std::string action) {
    // Shares the setup of the titled form, leaving the title unset.
    auto item = create(std::nullopt, style, target, std::move(action));
    item->image_ = std::move(image);
    return item;
}

BarButtonItemPtr BarButtonItem::createWithCustomView(ViewPtr customView) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(customView);
    return item;
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setImage(graphics::ImagePtr image) {
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

void BarButtonItem::setCustomView(ViewPtr view) {
    customView_ = std::move(view);
    changed();
}

void BarButtonItem::sendAction() {
    if (!enabled_)
        return;
    // Keeps the item alive even if the handler drops the last outside reference.
    auto self = std::static_pointer_cast<BarButtonItem>(shared_from_this());
    if (handler_) {
        // Runs a copy, so the handler may replace or clear handler_ without destroying the
        // function being executed.
        Handler handler = handler_;
        handler(self);
    }
    // The handler does not replace the target: both run, handler first. The target is held weakly,
    // so a destroyed one is skipped, and the lock keeps it alive during the call.
    auto target = target_.lock();
    if (target && !action_.empty())
        foundation::ClassRegistry::shared().perform(*target, action_, self);
}

void BarButtonItem::changed() {
    if (changeObserver_) {
        // Copied for the same reason as the handler. It runs after the field is stored, even when
        // the value did not change.
        auto observer = changeObserver_;
        observer();
    }
}

} // namespace ui
