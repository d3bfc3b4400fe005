/*
 * Blurs the pixels of a Cairo image surface in place, by copying channels into a plane of floats
 * and running box passes along its rows and columns. blurAlpha handles alpha alone and lets it
 * fade out past the edges, while blurPixels handles all four channels and repeats the edge values.
 * Both read pixels as 32-bit words and take the radius in pixels. Each flushes the surface before
 * touching its memory and marks it dirty afterwards, so that Cairo notices the change.
 */
#include "platform/render/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace render {

namespace {

/// What a box pass sees beyond the ends: transparency (a shadow fades out) or the end value repeated (a
/// backdrop keeps its colour up to the edge).
enum class Edges { Transparent, Extended };

// One running-sum box pass over `count` values `step` apart.
void boxPass(std::vector<float>& values, std::size_t start, std::size_t count, std::size_t step, int half,
             Edges edges, std::vector<float>& scratch) {
    // Results go to scratch first, because the running sum still reads values up to half places
    // behind the current one.
    scratch.assign(count, 0);
    const float window = static_cast<float>(2 * half + 1);
    float sum = 0;
    const auto last = static_cast<std::ptrdiff_t>(count) - 1;
    const auto at = [&](std::ptrdiff_t i) {
        if (i < 0 || i > last) {
            if (edges == Edges::Transparent)
                return 0.0f;
            i = std::clamp<std::ptrdiff_t>(i, 0, last);
        }
        return values[start + static_cast<std::size_t>(i) * step];
    };
    // Fills the window around index 0, including the places before the start.
    for (int i = -half; i <= half; ++i) {
        sum += at(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        scratch[i] = sum / window;
        const auto index = static_cast<std::ptrdiff_t>(i);
        // Slides the window by one: the value entering is added, the one leaving taken off, so the
        // cost does not grow with the width. For 0, 0, 9, 0, 0 and half 1 the sums are 0, 9, 9, 9,
        // 0 and the results 0, 3, 3, 3, 0.
        sum += at(index + half + 1) - at(index - half);
    }
    for (std::size_t i = 0; i < count; ++i) {
        values[start + i * step] = scratch[i];
    }
}

/// Three passes of a box of width 2·half+1 each way approximate a Gaussian whose spread is about
/// `radius`.
void blurPlane(std::vector<float>& plane, std::size_t w, std::size_t h, float radius, Edges edges) {
    // A radius of 10 gives half 5, a box of 11 values. Below a radius of 1 this rounds to 0 and
    // the plane is left as it is.
    const int half = std::max(0, static_cast<int>(std::lround(radius / 2)));
    if (half == 0)
        return;
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t y = 0; y < h; ++y)
            boxPass(plane, y * w, w, 1, half, edges, scratch);
        // A column starts at x and its values lie one row width apart.
        for (std::size_t x = 0; x < w; ++x)
            boxPass(plane, x, h, w, half, edges, scratch);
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
            // Alpha is the top byte of the pixel word.
            alpha[y * w + x] = static_cast<float>(row[x] >> 24);
        }
    }
    blurPlane(alpha, w, h, radius, Edges::Transparent);
    for (std::size_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::size_t x = 0; x < w; ++x) {
            const auto a = static_cast<std::uint32_t>(std::clamp(std::lround(alpha[y * w + x]), 0L, 255L));
            // The colour bytes become zero, leaving a pure mask.
            row[x] = a << 24;
        }
    }
    cairo_surface_mark_dirty(surface);
}

void blurPixels(cairo_surface_t* surface, float radius) {
    cairo_surface_flush(surface);
    const auto w = static_cast<std::size_t>(cairo_image_surface_get_width(surface));
    const auto h = static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const auto row = [&](std::size_t y) {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    };
    // Premultiplied channels blur independently and stay consistent with their alpha.
    std::vector<float> plane(w * h);
    // One channel per round, from the lowest byte to the highest.
    for (int shift = 0; shift < 32; shift += 8) {
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x)
                plane[y * w + x] = static_cast<float>((row(y)[x] >> shift) & 0xFF);
        blurPlane(plane, w, h, radius, Edges::Extended);
        for (std::size_t y = 0; y < h; ++y) {
            for (std::size_t x = 0; x < w; ++x) {
                const auto value =
                    static_cast<std::uint32_t>(std::clamp(std::lround(plane[y * w + x]), 0L, 255L));
                // Replaces this channel's byte only, so the later rounds still read their own
                // channels unblurred.
                row(y)[x] = (row(y)[x] & ~(0xFFu << shift)) | (value << shift);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace render
