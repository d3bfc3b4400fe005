/*
 * Turns a surface into a blurred mask. The alpha is unpacked into floats, averaged along rows and
 * columns in three rounds, then written back with the colour bits cleared. Working in floats
 * avoids rounding to whole levels between passes.
 */
#include "platform/render/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace render {

namespace {

// One running-sum box pass over `count` values `step` apart, edges treated as transparent.
void boxPass(std::vector<float>& values, std::size_t start, std::size_t count, std::size_t step, int half,
             std::vector<float>& scratch) {
    // Results go to scratch because the running sum still needs the old values after their
    // position has been passed. The buffer is shared between calls to save allocations.
    scratch.assign(count, 0);
    const float window = static_cast<float>(2 * half + 1);
    float sum = 0;
    const auto at = [&](std::ptrdiff_t i) {
        return i < 0 || i >= static_cast<std::ptrdiff_t>(count)
                   ? 0.0f
                   : values[start + static_cast<std::size_t>(i) * step];
    };
    for (int i = -half; i <= half; ++i) {
        sum += at(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        scratch[i] = sum / window;
        const auto index = static_cast<std::ptrdiff_t>(i);
        // Slides the window by one: the value entering on the right is added, the one leaving on
        // the left removed, so the cost does not grow with the radius. With half 1, the values 0,
        // 3, 6 have sums 3, 9, 9 and become 1, 3, 3.
        sum += at(index + half + 1) - at(index - half);
    }
    for (std::size_t i = 0; i < count; ++i) {
        values[start + i * step] = scratch[i];
    }
}

} // namespace

void blurAlpha(cairo_surface_t* surface, float radius) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<float> alpha(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::size_t x = 0; x < w; ++x) {
            // ARGB32 keeps alpha in the top byte of each native 32-bit pixel.
            alpha[y * w + x] = static_cast<float>(row[x] >> 24);
        }
    }
    // Three passes of a box of width 2·half+1 approximate a Gaussian whose spread is about `radius`.
    const int half = std::max(0, static_cast<int>(std::lround(radius / 2)));
    std::vector<float> scratch;
    // A radius below 1 rounds to half 0: nothing is blurred, but the colours are still cleared
    // below.
    if (half > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t y = 0; y < h; ++y) {
                boxPass(alpha, y * w, w, 1, half, scratch);
            }
            for (std::size_t x = 0; x < w; ++x) {
                // A column starts at x and its values lie w apart in the packed array.
                boxPass(alpha, x, h, w, half, scratch);
            }
        }
    }
    for (std::size_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::size_t x = 0; x < w; ++x) {
            const auto a = static_cast<std::uint32_t>(std::clamp(std::lround(alpha[y * w + x]), 0L, 255L));
            row[x] = a << 24;
        }
    }
    // Tells Cairo the pixels were changed directly, so it does not go on using older cached
    // content.
    cairo_surface_mark_dirty(surface);
}

} // namespace render
