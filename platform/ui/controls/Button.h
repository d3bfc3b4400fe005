#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

/// The look a button starts with.
enum class ButtonType : std::int64_t { Custom = 0, System = 1 };

/// A control with a title, an image and a background image per control state. A state without its own
/// value shows the Normal state's.
class Button : public Control {
public:
    static std::shared_ptr<Button> create(const graphics::Rect& frame = {});
    static std::shared_ptr<Button> buttonWithType(ButtonType type);
    explicit Button(const graphics::Rect& frame = {});
    Button(ButtonType type, const graphics::Rect& frame);

    ButtonType buttonType() const { return buttonType_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    /// The state's own title, else the Normal one.
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<graphics::Color> color, unsigned state);
    /// The state's own colour, else the Normal one, else the type's default.
    graphics::Color titleColorForState(unsigned state) const;
    void setImage(graphics::ImagePtr image, unsigned state);
    graphics::ImagePtr imageForState(unsigned state) const;
    void setBackgroundImage(graphics::ImagePtr image, unsigned state);
    graphics::ImagePtr backgroundImageForState(unsigned state) const;

    // For the current state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    graphics::Color currentTitleColor() const { return titleColorForState(state()); }
    graphics::ImagePtr currentImage() const { return imageForState(state()); }
    graphics::ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    /// Made on first use; shows the current title.
    std::shared_ptr<Label> titleLabel();
    /// Made on first use; shows the current image.
    std::shared_ptr<ImageView> imageView();

    graphics::EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(graphics::EdgeInsets insets);

    /// Image then title side by side, centred in the bounds less the content insets.
    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;

protected:
    void stateDidChange() override;

private:
    template <typename T> static const T* lookUp(const std::map<unsigned, T>& values, unsigned state);
    void updateContent();
    graphics::Size titleSize() const;

    ButtonType buttonType_ = ButtonType::Custom;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, graphics::Color> titleColors_;
    std::map<unsigned, graphics::ImagePtr> images_;
    std::map<unsigned, graphics::ImagePtr> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    graphics::EdgeInsets contentEdgeInsets_;
};

} // namespace ui
