/*
 * Translates colours, geometry, fonts and images to and from the generic objects used by
 * storyboards and key-value coding. Reading is strict: a wrong type, a wrong count or a non-finite
 * number gives nullopt instead of a partly filled value. The geometry readers share numbers(),
 * which accepts a list or a map, and most writers share map(), which produces the map form. The
 * ValueConversion specialisations in the header forward to these functions. Nothing is kept
 * between calls.
 */
#include "platform/ui/storyboard/UIValueConversions.h"

#include "platform/ui/views/ImageNamed.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace ui {

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Object;

namespace {

// Accepts a null pointer, so the result of a map lookup can be passed straight in. NaN and
// infinity are refused here, which lets callers compare and store the result without testing for
// them again.
std::optional<float> finiteNumber(const Object* object) {
    if (!object) {
        return std::nullopt;
    }
    const Number* number = object->number();
    if (!number) {
        return std::nullopt;
    }
    const float value = number->floatValue();
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

/// The numbers of a list of exactly `count` numbers, or of the map's `keys` (a missing key is
/// `fallback`, none meaning required).
std::optional<std::vector<float>> numbers(const Object& object, std::initializer_list<const char*> keys,
                                          std::optional<float> fallback = std::nullopt) {
    // On success there is one value per key, in the order of `keys`, so callers index the result
    // without checking its size.
    std::vector<float> values;
    if (const Array* list = object.array()) {
        // The fallback does not apply to lists, since a short list cannot show which entry is
        // absent. For insets, {"top": 4} gives 4, 0, 0, 0, but [4] is refused.
        if (list->size() != keys.size()) {
            return std::nullopt;
        }
        for (const Object& item : *list) {
            const std::optional<float> value = finiteNumber(&item);
            if (!value) {
                return std::nullopt;
            }
            values.push_back(*value);
        }
        return values;
    }
    if (const Dictionary* map = object.dictionary()) {
        for (const char* key : keys) {
            const Object* item = map->find(key);
            // Only a missing key takes the fallback. A key that is present with null or text still
            // fails the whole conversion.
            std::optional<float> value = item ? finiteNumber(item) : fallback;
            if (!value) {
                return std::nullopt;
            }
            values.push_back(*value);
        }
        return values;
    }
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No digit is negative, so -1 cannot be confused with a value from 0 to 15.
    return -1;
}

std::optional<graphics::Color> colorFromHex(const std::string& text) {
    // Both lengths leave an even number of digits after the '#', so text[i + 1] in the loop stays
    // inside the string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Alpha starts at 1 and is overwritten only when a fourth pair of digits exists.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "#FF8000" gives 255, 128 and 0, so red 1, green about 0.502, blue 0, with alpha left at
        // 1.
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return graphics::Color{channels[0], channels[1], channels[2], channels[3]};
}

// Entries with the same key would overwrite each other, so each caller passes distinct keys.
Object map(std::initializer_list<std::pair<const char*, float>> entries) {
    Dictionary result;
    for (const auto& [key, value] : entries) {
        result.set(key, Number::withFloat(value));
    }
    return result;
}

} // namespace

// Text is read only as hex, and a list is refused, although numbers() could read one.
std::optional<graphics::Color> colorFromObject(const Object& object) {
    if (const auto* text = object.string()) {
        return colorFromHex(*text);
    }
    const Dictionary* entries = object.dictionary();
    if (!entries) {
        return std::nullopt;
    }
    // "white" takes precedence: a map that also has "red" is read as a grey, and a bad white value
    // fails without trying the other components.
    if (entries->contains("white")) {
        if (auto values = numbers(object, {"white"})) {
            const std::optional<float> alpha =
                entries->contains("alpha") ? finiteNumber(entries->find("alpha")) : 1.0f;
            if (alpha) {
                return graphics::Color::withWhite((*values)[0], *alpha);
            }
        }
        return std::nullopt;
    }
    const auto rgb = numbers(object, {"red", "green", "blue"});
    // Missing alpha means opaque, but an alpha that is present and not a finite number rejects the
    // colour.
    const std::optional<float> alpha =
        entries->contains("alpha") ? finiteNumber(entries->find("alpha")) : 1.0f;
    if (!rgb || !alpha) {
        return std::nullopt;
    }
    return graphics::Color{(*rgb)[0], (*rgb)[1], (*rgb)[2], *alpha};
}

// Alpha is written even when it is 1, and a grey comes out as three equal components, never as
// "white".
Object objectFromColor(const graphics::Color& color) {
    return map({{"red", color.red}, {"green", color.green}, {"blue", color.blue}, {"alpha", color.alpha}});
}

std::optional<graphics::Point> pointFromObject(const Object& object) {
    const auto values = numbers(object, {"x", "y"});
    return values ? std::optional<graphics::Point>({(*values)[0], (*values)[1]}) : std::nullopt;
}

Object objectFromPoint(graphics::Point point) {
    return map({{"x", point.x}, {"y", point.y}});
}

std::optional<graphics::Size> sizeFromObject(const Object& object) {
    const auto values = numbers(object, {"width", "height"});
    return values ? std::optional<graphics::Size>({(*values)[0], (*values)[1]}) : std::nullopt;
}

Object objectFromSize(graphics::Size size) {
    return map({{"width", size.width}, {"height", size.height}});
}

std::optional<graphics::Rect> rectFromObject(const Object& object) {
    const auto values = numbers(object, {"x", "y", "width", "height"});
    if (!values) {
        return std::nullopt;
    }
    // [0, 20, 320, 44] becomes origin (0, 20) and size 320 by 44.
    return graphics::Rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

Object objectFromRect(const graphics::Rect& rect) {
    return map({{"x", rect.origin.x},
                {"y", rect.origin.y},
                {"width", rect.size.width},
                {"height", rect.size.height}});
}

// The order top, left, bottom, right must match the fields of EdgeInsets, because the values are
// passed by position.
std::optional<graphics::EdgeInsets> edgeInsetsFromObject(const Object& object) {
    const auto values = numbers(object, {"top", "left", "bottom", "right"}, 0.0f);
    if (!values) {
        return std::nullopt;
    }
    return graphics::EdgeInsets{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

Object objectFromEdgeInsets(const graphics::EdgeInsets& insets) {
    return map(
        {{"top", insets.top}, {"left", insets.left}, {"bottom", insets.bottom}, {"right", insets.right}});
}

std::optional<Font> fontFromObject(const Object& object) {
    constexpr float kDefaultSize = 17;
    if (object.number()) {
        const std::optional<float> size = finiteNumber(&object);
        // A size of zero or less gives no font rather than the default size.
        return size && *size > 0 ? std::optional<Font>(Font::systemFontOfSize(*size)) : std::nullopt;
    }
    const Dictionary* entries = object.dictionary();
    if (!entries) {
        return std::nullopt;
    }
    std::optional<float> size = kDefaultSize;
    // The default of 17 stands only when "size" is absent; a size that is not a number clears it
    // and fails below.
    if (const Object* value = entries->find("size")) {
        size = finiteNumber(value);
    }
    if (!size || !(*size > 0)) {
        return std::nullopt;
    }
    const Object* name = entries->find("name");
    // A null name counts as no name, while a name of another type, such as a number, is refused.
    if (!name || name->isNull()) {
        return Font::systemFontOfSize(*size);
    }
    const auto* text = name->string();
    return text ? Font::fontWithName(*text, *size) : std::nullopt;
}

Object objectFromFont(const Font& font) {
    Dictionary result;
    result.set("name", font.fontName());
    result.set("size", Number::withFloat(font.pointSize));
    return result;
}

// The two levels differ: nullopt means the object cannot be an image, while a null ImagePtr inside
// the optional means no image was asked for.
std::optional<graphics::ImagePtr> imageFromObject(const Object& object) {
    if (object.isNull()) {
        return graphics::ImagePtr();
    }
    if (const auto* name = object.string()) {
        return imageNamed(*name);
    }
    if (const auto* image = dynamic_cast<const ImageObject*>(object.other())) {
        return image->image();
    }
    return std::nullopt;
}

// The name is preferred because it is plain text that imageFromObject can resolve again. An image
// without one is wrapped in an ImageObject, which imageFromObject unwraps to the same pointer.
Object objectFromImage(const graphics::ImagePtr& image) {
    if (!image) {
        return Object::null();
    }
    if (std::optional<std::string> name = nameOfImage(image)) {
        return Object(*name);
    }
    return Object(std::shared_ptr<const foundation::OtherObject>(std::make_shared<ImageObject>(image)));
}

} // namespace ui
