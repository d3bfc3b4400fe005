#include "platform/render/Window.h"

#include "tests/platform/render/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using render_test::ScopedEnvironment;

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
    const ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
    const ScopedEnvironment x11("DISPLAY", nullptr);
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(render::Window::connect(), render::Window::kNoDisplayMessage);
}

TEST(WindowTest, ShowsTheRootViewAtItsPointSize) {
    // Headless, presenting in software: a GL renderer would load the graphics driver's libraries, which
    // the leak checker blames on us.
    const ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    const ScopedEnvironment renderer("SDL_RENDER_DRIVER", "software");
    auto root = ui::View::create({0, 0, 375, 667});
    root->setBackgroundColor(graphics::Color::white());
    std::string error;
    const auto window = render::Window::open("ZEMO Wave", root, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_GE(window->scale(), 1);
    EXPECT_EQ(window->pixelWidth(), static_cast<int>(render::Window::kWidthPoints * window->scale()));
    EXPECT_EQ(window->pixelHeight(), static_cast<int>(render::Window::kHeightPoints * window->scale()));
    window->paint();
}

} // namespace
