#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class BarButtonItem;
using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

enum class BarButtonItemStyle : std::int64_t { Plain = 0, Bordered = 1, Done = 2 };

/// A button of a navigation bar: a title or an image (or a custom view of its own) and an action, sent
/// by selector to a weakly held target through the class registry, or run as a closure.
class BarButtonItem : public foundation::RuntimeObject {
public:
    using Handler = std::function<void(const BarButtonItemPtr& item)>;

    static BarButtonItemPtr create(std::optional<std::string> title = std::nullopt,
                                   BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                   const std::shared_ptr<foundation::RuntimeObject>& target = nullptr,
                                   std::string action = {});
    static BarButtonItemPtr createWithImage(graphics::ImagePtr image, BarButtonItemStyle style,
                                            const std::shared_ptr<foundation::RuntimeObject>& target,
                                            std::string action);
    static BarButtonItemPtr createWithCustomView(ViewPtr customView);
    BarButtonItem() = default;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const graphics::ImagePtr& image() const { return image_; }
    void setImage(graphics::ImagePtr image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Shown instead of the title and image; its own touches are its business (no action is sent).
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr view);

    std::shared_ptr<foundation::RuntimeObject> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<foundation::RuntimeObject>& target) { target_ = target; }
    /// The selector sent to the target with the item as sender.
    const std::string& action() const { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    /// Runs (as well as the target's action) whenever the item is tapped.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    /// What a tap does: the closure, then the selector to the target; nothing while disabled.
    void sendAction();

    /// The bar showing the item is told of every change through this.
    void setChangeObserver(std::function<void()> observer) { changeObserver_ = std::move(observer); }

private:
    void changed();

    std::optional<std::string> title_;
    graphics::ImagePtr image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    ViewPtr customView_;
    std::weak_ptr<foundation::RuntimeObject> target_;
    std::string action_;
    Handler handler_;
    std::function<void()> changeObserver_;
    bool enabled_ = true;
};

} // namespace ui
