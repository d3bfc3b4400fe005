/*
 * Checks how a window chooses its video driver and desktop scale, and what it reports when there
 * is no display. The two choices are functions of strings passed in, so tables of cases cover them
 * without a display; connecting and opening read the environment, which each test sets for its own
 * duration.
 */
#include "platform/render/Window.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using test_support::ScopedEnvironment;

// A video driver that does not exist fails as a missing display does, without loading (and leaking in)
// the X libraries.
TEST(WindowTest, WithoutADisplayOpeningFailsWithOneLineNamingXvfbRun) {
    const ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-display");
    std::string error;
    EXPECT_FALSE(render::Window::open("ZEMO Wave", ui::View::create({0, 0, 375, 667}), &error));
    EXPECT_EQ(error, render::Window::kNoDisplayMessage);
    EXPECT_NE(error.find("xvfb-run"), std::string::npos);
}

TEST(WindowTest, WithoutADisplayServerConnectingSaysSoWithoutTryingOne) {
    const ScopedEnvironment driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedEnvironment x11("DISPLAY", std::nullopt);
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_EQ(render::Window::connect(), render::Window::kNoDisplayMessage);
}

TEST(WindowTest, WaylandComesFirstWhenTheEnvironmentNamesIt) {
    const struct {
        const char* x11;
        const char* wayland;
        const char* drivers;
    } cases[] = {
        {":0", nullptr, "x11"},
        {nullptr, "wayland-0", "wayland"},
        {":0", "wayland-0", "wayland,x11"},
        {"", "", ""},
        {nullptr, nullptr, ""},
    };
    // An empty string counts the same as a missing variable, as the case of two empty strings
    // shows. When both displays are named, X11 stays in the list behind Wayland.
    for (const auto& c : cases)
        EXPECT_EQ(render::Window::videoDriversFor(c.x11, c.wayland), c.drivers)
            << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-");
}

TEST(WindowTest, TheDesktopScaleComesFromGdkScaleElseXftDpi) {
    const struct {
        const char* gdkScale;
        const char* resources;
        float scale;
    } cases[] = {
        {nullptr, "", 1},
        {nullptr, "Xft.dpi:\t192\nXft.antialias:\t1\n", 2},
        {nullptr, "Xcursor.size:\t24\nXft.dpi:\t144\n", 1.5f},
        {nullptr, "Xft.dpi:\t72\n", 1},    // never below 1
        {nullptr, "Xft.dpi:\tlarge\n", 1}, // not a number
        {nullptr, "Xft.dpis:\t192\nXXft.dpi: 192\n", 1},
        {"2", "Xft.dpi:\t96\n", 2}, // GDK_SCALE first
        {"1", "Xft.dpi:\t192\n", 1},
        {"0", "Xft.dpi:\t192\n", 2}, // not a scale: the resources decide
        {"2x", "", 1},
        {"", "Xft.dpi:\t120\n", 1.25f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(render::Window::desktopScaleFor(c.gdkScale, c.resources), c.scale)
            << (c.gdkScale ? c.gdkScale : "-") << " " << c.resources;
}

TEST(WindowTest, ShowsTheRootViewAtItsPointSize) {
    const ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    auto root = ui::View::create({0, 0, 375, 667});
    root->setBackgroundColor(graphics::Color::white());
    std::string error;
    const auto window = render::Window::open("ZEMO Wave", root, &error);
    ASSERT_TRUE(window) << error;
    // Only the driver is fixed here, not the scale, so the sizes below are worked out from
    // whatever scale the window reports.
    EXPECT_GE(window->scale(), 1);
    EXPECT_EQ(window->pixelWidth(), static_cast<int>(render::Window::kWidthPoints * window->scale()));
    EXPECT_EQ(window->pixelHeight(), static_cast<int>(render::Window::kHeightPoints * window->scale()));
    window->paint();
}

} // namespace
