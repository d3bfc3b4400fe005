#pragma once

#include "platform/foundation/ValueConversion.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/Font.h"

#include <optional>

// How the UI layer's value types travel as objects (storyboard attributes, key-value coding).
namespace ui {

/// "#RRGGBB", "#RRGGBBAA", {"red","green","blue"[,"alpha"]} or {"white"[,"alpha"]}, components 0–1.
std::optional<graphics::Color> colorFromObject(const foundation::Object& object);
foundation::Object objectFromColor(const graphics::Color& color);
/// [x, y] or {"x","y"}.
std::optional<graphics::Point> pointFromObject(const foundation::Object& object);
foundation::Object objectFromPoint(graphics::Point point);
/// [width, height] or {"width","height"}.
std::optional<graphics::Size> sizeFromObject(const foundation::Object& object);
foundation::Object objectFromSize(graphics::Size size);
/// [x, y, width, height] or {"x","y","width","height"}.
std::optional<graphics::Rect> rectFromObject(const foundation::Object& object);
foundation::Object objectFromRect(const graphics::Rect& rect);
/// [top, left, bottom, right] or {"top","left","bottom","right"} (missing sides 0).
std::optional<graphics::EdgeInsets> edgeInsetsFromObject(const foundation::Object& object);
foundation::Object objectFromEdgeInsets(const graphics::EdgeInsets& insets);
/// A number (the system font of that size) or {"name","size"} (either may be missing: the system
/// font, 17 points).
std::optional<Font> fontFromObject(const foundation::Object& object);
foundation::Object objectFromFont(const Font& font);
/// A resource name (imageNamed; a missing image is none), an image object, or null for none.
std::optional<graphics::ImagePtr> imageFromObject(const foundation::Object& object);
/// The resource name when the image came from imageNamed, else an image object; null for none.
foundation::Object objectFromImage(const graphics::ImagePtr& image);

} // namespace ui

namespace foundation {

template <> struct ValueConversion<graphics::Color> {
    static std::optional<graphics::Color> fromObject(const Object& object) {
        return ui::colorFromObject(object);
    }
    static Object toObject(const graphics::Color& value) { return ui::objectFromColor(value); }
};

/// A colour property that may be none (a view's background colour): null is none.
template <> struct ValueConversion<std::optional<graphics::Color>> {
    static std::optional<std::optional<graphics::Color>> fromObject(const Object& object) {
        if (object.isNull())
            return std::optional<graphics::Color>();
        if (auto color = ui::colorFromObject(object))
            return std::optional<graphics::Color>(*color);
        return std::nullopt;
    }
    static Object toObject(const std::optional<graphics::Color>& value) {
        return value ? ui::objectFromColor(*value) : Object::null();
    }
};

template <> struct ValueConversion<graphics::Point> {
    static std::optional<graphics::Point> fromObject(const Object& object) {
        return ui::pointFromObject(object);
    }
    static Object toObject(graphics::Point value) { return ui::objectFromPoint(value); }
};

template <> struct ValueConversion<graphics::Size> {
    static std::optional<graphics::Size> fromObject(const Object& object) {
        return ui::sizeFromObject(object);
    }
    static Object toObject(graphics::Size value) { return ui::objectFromSize(value); }
};

template <> struct ValueConversion<graphics::Rect> {
    static std::optional<graphics::Rect> fromObject(const Object& object) {
        return ui::rectFromObject(object);
    }
    static Object toObject(const graphics::Rect& value) { return ui::objectFromRect(value); }
};

template <> struct ValueConversion<graphics::EdgeInsets> {
    static std::optional<graphics::EdgeInsets> fromObject(const Object& object) {
        return ui::edgeInsetsFromObject(object);
    }
    static Object toObject(const graphics::EdgeInsets& value) { return ui::objectFromEdgeInsets(value); }
};

template <> struct ValueConversion<ui::Font> {
    static std::optional<ui::Font> fromObject(const Object& object) { return ui::fontFromObject(object); }
    static Object toObject(const ui::Font& value) { return ui::objectFromFont(value); }
};

template <> struct ValueConversion<graphics::ImagePtr> {
    static std::optional<graphics::ImagePtr> fromObject(const Object& object) {
        return ui::imageFromObject(object);
    }
    static Object toObject(const graphics::ImagePtr& value) { return ui::objectFromImage(value); }
};

} // namespace foundation
