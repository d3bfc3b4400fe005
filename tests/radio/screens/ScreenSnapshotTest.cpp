// Every screen painted headless from the main storyboard and compared with the PNGs in references/.
// ZEMO_UPDATE_SNAPSHOTS=1 writes the references instead (see README.md next to this file).

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/MediaClock.h"
#include "platform/render/Window.h"
#include "platform/render/WindowCanvas.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/Window.h"
#include "tests/radio/screens/ScreenTour.h"
#include "tests/radio/screens/ScreensTestSupport.h"
#include "tests/support/ViewSnapshot.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the key window, so it needs a launch() that has already put one on screen.
ui::View& window() {
    return *ui::Window::keyWindow();
}

void expectMatchesReference(const std::string& name, const ui::View& view, float scale = 1) {
    // Created at the first comparison and then shared by the tests of this process. The two
    // directories come from the build as macros.
    static const test_support::ViewSnapshot snapshots(ZEMO_SNAPSHOT_REFERENCES_DIR, ZEMO_SNAPSHOT_OUTPUT_DIR);
    snapshots.expectMatchesReference(name, view, scale);
}

/// The look fixed for pictures (see screen_tour::fixTheLook) for the length of one test.
class ScreenSnapshot : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes the framework skip the test body, so nothing is painted with
        // the wrong fonts or a running clock. TearDown() still runs.
        ASSERT_TRUE(screen_tour::fixTheLook(&error)) << error;
    }
    void TearDown() override { screen_tour::restoreTheLook(); }

    // On failure the returned App is empty. EXPECT_TRUE cannot end the calling test, so each test
    // checks app.stations again before it goes on.
    screen_tour::App launch() {
        std::string error;
        screen_tour::App app = screen_tour::launch(&error);
        EXPECT_TRUE(app.stations) << error;
        return app;
    }
};

TEST_F(ScreenSnapshot, StationList) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    expectMatchesReference("station-list", window());
    expectMatchesReference("station-list@2x", window(), 2);
}

TEST_F(ScreenSnapshot, StationListWithARowSelectedWhileRefreshing) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    app.table->selectRowAtIndexPath({0, 1}, false);
    auto application = ui::Application::sharedApplication();
    // Comes after launch(), which takes this same indicator going off as the sign that the
    // stations have arrived.
    application->setNetworkActivityIndicatorVisible(true);
    app.stations->refreshControl->beginRefreshing();
    // Moves the manual clock a fixed distance, so the spinner stands at the same angle in each
    // run.
    screen_tour::settle(0.3);
    expectMatchesReference("station-list-refreshing", window());
    // The application object is shared between tests, and launch() waits for this indicator to go
    // off.
    application->setNetworkActivityIndicatorVisible(false);
}

TEST_F(ScreenSnapshot, StationListPulledDown) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    app.table->beginDrag({100, 200});
    // The finger moves 300 points down, from y 200 to 500. The picture is taken before endDrag(),
    // while the list is still held in the pulled position.
    app.table->dragTo({100, 500});
    screen_tour::settle(0.3);
    expectMatchesReference("station-list-pulled", window());
    app.table->endDrag({});
}

/// The pixels of `surface` above `height` and left of `width` (device pixels).
std::vector<unsigned char> topLeft(cairo_surface_t* surface, int width, int height) {
    // Cairo may still hold back drawing; its pixels may be read directly only after a flush.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> pixels;
    // Rows start stride bytes apart, but just 4 * width bytes of each are copied, 4 bytes a pixel:
    // 1280 for a width of 320. The result has no padding, so two areas of equal size compare byte
    // for byte. Widening y first keeps the offset from overflowing int.
    for (int y = 0; y < height; ++y)
        pixels.insert(pixels.end(), data + static_cast<std::ptrdiff_t>(y) * stride,
                      data + static_cast<std::ptrdiff_t>(y) * stride + 4 * width);
    return pixels;
}

TEST_F(ScreenSnapshot, TheWobblingAlbumArtStaysUnderTheNavigationBar) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    auto nowPlaying = screen_tour::openNowPlaying(app);
    ASSERT_TRUE(nowPlaying);
    std::shared_ptr<animation::Animatable> art = nowPlaying->albumImageView.lock();
    ASSERT_TRUE(art);
    // In points. At scale 2 this becomes 128 pixel rows.
    const float barBottom = 64;
    for (const float scale : {1.0f, 2.0f}) {
        // As the window paints: only what changed, frame after frame, onto the pixels kept.
        render::WindowCanvas canvas(static_cast<int>(375 * scale), static_cast<int>(667 * scale), scale);
        canvas.paint(*window().layer(), graphics::MediaClock::now());
        // The bar without its right item, whose equaliser bars animate by themselves.
        const int barRows = static_cast<int>(barBottom * scale);
        // Leaves out the right 55 of the 375 points, where the bar item sits; at scale 2 that is
        // 640 of 750 columns.
        const int barColumns = static_cast<int>(320 * scale);
        // Taken after the first full paint and before the wobble starts, as the state that later
        // frames must keep.
        const std::vector<unsigned char> bar = topLeft(canvas.surface(), barColumns, barRows);
        art->setAnimation("wobble");
        art->setDuration(1.5);
        art->animate();
        // 16 steps of 0.1 seconds make 1.6, just past the 1.5 of the animation, so its end is
        // covered too.
        for (int frame = 1; frame <= 16; ++frame) {
            screen_tour::settle(0.1);
            canvas.paint(*window().layer(), graphics::MediaClock::now());
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the pixel bytes on a
            // failure.
            EXPECT_TRUE(topLeft(canvas.surface(), barColumns, barRows) == bar)
                << "at " << scale << "x, frame " << frame;
        }
    }
}

TEST_F(ScreenSnapshot, NowPlaying) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    ASSERT_TRUE(screen_tour::openNowPlaying(app));
    expectMatchesReference("now-playing", window());
    expectMatchesReference("now-playing@2x", window(), 2);
}

TEST_F(ScreenSnapshot, NowPlayingKeepsEveryControlInsideAndApartAtEveryWindowSize) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    auto nowPlaying = screen_tour::openNowPlaying(app);
    ASSERT_TRUE(nowPlaying);
    const ui::ViewPtr screen = nowPlaying->view();
    const graphics::Size sizes[] = {
        {render::Window::kMinimumWidthPoints, render::Window::kMinimumHeightPoints},
        {render::Window::kMinimumWidthPoints, 568},
        {1024, 1400},
        {render::Window::kWidthPoints, render::Window::kHeightPoints},
    };
    for (const graphics::Size size : sizes) {
        // Adds the size to failures in this round, which otherwise name just the part numbers.
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        window().setFrame({{0, 0}, size});
        window().layoutIfNeeded();
        // Stops if the window did not take the size; the checks below would then run on another
        // layout than the one named.
        ASSERT_EQ(window().bounds().size, size);
        // Covers the direct subviews, not what lies inside them.
        const std::vector<ui::ViewPtr>& parts = screen->subviews();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(screen->bounds().contains(parts[i]->frame())) << "part " << i << " leaves the screen";
            // Starting at i + 1 checks each pair once and never a part against itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->frame().intersects(parts[j]->frame()))
                    << "parts " << i << " and " << j;
        }
    }
    // The loop ends at the default size, so the smallest one has to be set again for the pictures.
    window().setFrame({{0, 0}, sizes[0]});
    window().layoutIfNeeded();
    expectMatchesReference("now-playing-smallest", window());
    expectMatchesReference("now-playing-smallest@2x", window(), 2);
}

TEST_F(ScreenSnapshot, InfoDetail) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    ASSERT_TRUE(screen_tour::openInfoDetail(app));
    expectMatchesReference("info-detail", window());
}

TEST_F(ScreenSnapshot, InfoDetailWithALongBackTitleAndItsTextScrolled) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    auto detail = screen_tour::openInfoDetailWithNowPlayingTitle(
        app, "Deutschlandfunk Kultur am Abend mit Musik und Gesprächen");
    ASSERT_TRUE(detail);
    auto text = detail->stationLongDescTextView.lock();
    ASSERT_TRUE(text);
    std::string longText;
    for (int paragraph = 1; paragraph <= 12; ++paragraph)
        longText += "Absatz " + std::to_string(paragraph) +
                    ": Ein entspannter Mix aus Ambient, Downtempo und Chillout-Grooves, hörerfinanziert.\n";
    text->setText(longText);
    // Layout must run before the content height is read, since the text was just replaced.
    detail->view()->layoutIfNeeded();
    // Text that fits would leave nothing to scroll, and the offset of 150 below would show no real
    // scrolled state.
    ASSERT_GT(text->contentSize().height, text->bounds().height());
    text->setContentOffset({0, 150});
    screen_tour::settle();
    expectMatchesReference("info-detail-scrolled", window());
    expectMatchesReference("info-detail-scrolled@2x", window(), 2);
}

TEST_F(ScreenSnapshot, PopUpMenu) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    ASSERT_TRUE(screen_tour::openMenu(app));
    expectMatchesReference("pop-up-menu", window());
    expectMatchesReference("pop-up-menu@2x", window(), 2);
}

TEST_F(ScreenSnapshot, SettingsWithAutoPlayOn) {
    auto& defaults = foundation::UserDefaults::standardUserDefaults();
    // Stored before the app starts, so the switch finds the value when the settings screen opens.
    defaults.setBool(true, kAutoPlayDefaultsKey);
    auto app = launch();
    ASSERT_TRUE(app.stations);
    ASSERT_TRUE(screen_tour::openSettings(app));
    expectMatchesReference("settings", window());
    // The defaults are shared by the process; removing the key lets later tests start without a
    // stored choice.
    defaults.removeObjectForKey(kAutoPlayDefaultsKey);
}

TEST_F(ScreenSnapshot, About) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    ASSERT_TRUE(screen_tour::openAbout(app));
    expectMatchesReference("about", window());
}

TEST_F(ScreenSnapshot, MailAlert) {
    auto app = launch();
    ASSERT_TRUE(app.stations);
    // This folder becomes the whole program search path during the mail tap, so no mail program is
    // found and the alert appears.
    ASSERT_TRUE(screen_tour::showMailAlert(app, screens_test::scratchDirectory() + "/no-mail-program"));
    expectMatchesReference("alert", window());
}

/// The now-playing screen `seconds` into a preset, played on the view the app plays it on.
struct MidAnimation {
    // Also the end of the picture's name and the name of the test case, so it must be unique and
    // made of letters, digits or underscores.
    const char* preset;
    // True plays it on the song label, false on the album image.
    bool onSongLabel;
    // Must stay below the 1.5 seconds the test sets as duration, or the picture would show the end
    // instead of the middle.
    double seconds;
};

// Names the case in test listings (instead of its bytes, which hold a pointer).
void PrintTo(const MidAnimation& step, std::ostream* out) {
    *out << step.preset << " at " << step.seconds << " s";
}

// Adds the parameter to the snapshot fixture, so these cases get the same fixed look and launch().
class ScreenMidAnimation : public ScreenSnapshot, public testing::WithParamInterface<MidAnimation> {};

TEST_P(ScreenMidAnimation, AtAFixedInstantOfTheManualClock) {
    const MidAnimation& step = GetParam();
    auto app = launch();
    ASSERT_TRUE(app.stations);
    auto nowPlaying = screen_tour::openNowPlaying(app);
    ASSERT_TRUE(nowPlaying);
    std::shared_ptr<animation::Animatable> view;
    if (step.onSongLabel)
        view = nowPlaying->songLabel.lock();
    else
        view = nowPlaying->albumImageView.lock();
    ASSERT_TRUE(view);
    view->setAnimation(step.preset);
    view->setDuration(1.5);
    view->animate();
    // Stops part of the way: 0.25 of 1.5 seconds is one sixth, 0.3 is one fifth.
    screen_tour::settle(step.seconds);
    expectMatchesReference(std::string("now-playing-") + step.preset, window());
}

INSTANTIATE_TEST_SUITE_P(Presets, ScreenMidAnimation,
                         testing::Values(MidAnimation{"zoomIn", true, 0.25},
                                         MidAnimation{"wobble", false, 0.3},
                                         MidAnimation{"flipX", false, 0.3}),
                         [](const testing::TestParamInfo<MidAnimation>& info) {
                             return std::string(info.param.preset);
                         });

} // namespace
