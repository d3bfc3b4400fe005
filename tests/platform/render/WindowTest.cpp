#include "platform/render/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

/// Sets an environment variable for one test and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* saved = std::getenv(name)) {
            saved_ = saved;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// A video driver that does not exist fails as a missing display does, without loading (and leaking in)
// the X libraries.
TEST(WindowTest, WithoutADisplayOpeningFailsWithOneLineNamingXvfbRun) {
    const ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-display");
    std::string error;
    EXPECT_FALSE(render::Window::open("ZEMO Wave", ui::View::create({0, 0, 375, 667}), &error));
    EXPECT_EQ(error, render::Window::kNoDisplayMessage);
    EXPECT_NE(error.find("xvfb-run"), std::string::npos);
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
    EXPECT_TRUE(window->processEvents());
}

} // namespace
