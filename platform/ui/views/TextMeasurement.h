#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/views/Font.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

/// What text needs to be measured: the lines are wrapped at `maxWidth` and at most `numberOfLines`
/// are kept (0: any number).
struct TextMeasureRequest {
    const std::string& text;
    const Font& font;
    float maxWidth;
    std::int64_t numberOfLines;
    float lineSpacing;
};

/// Measures text for sizeThatFits. The default estimates from the font size alone (half an em per
/// character); the painter installs one that lays the text out with the real faces.
using TextMeasurer = std::function<graphics::Size(const TextMeasureRequest& request)>;

void setTextMeasurer(TextMeasurer measurer);
graphics::Size measureText(const TextMeasureRequest& request);

} // namespace ui
