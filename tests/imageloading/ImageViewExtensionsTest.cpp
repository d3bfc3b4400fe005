#include "imageloading/ImageViewExtensions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Layer.h"
#include "tests/imageloading/ImageServerFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace imageloading_test {
namespace {

using imageloading::applyShadow;
using imageloading::loadImageWithURL;

/// What the callbacks of one download saw.
struct Calls {
    int count = 0;
    // Starts true and can only drop to false, so one call off the main thread fails the check.
    // With no call at all it stays true, which is why it is read only beside a count of 1.
    bool allOnMainThread = true;
    graphics::ImagePtr image;
};

// Shared, so a download that outlives a failed test has somewhere to write.
imageloading::ImageCallback recordInto(const std::shared_ptr<Calls>& calls) {
    return [calls](const graphics::ImagePtr& image) {
        ++calls->count;
        calls->allOnMainThread = calls->allOnMainThread && dispatch::isMainThread();
        calls->image = image;
    };
}

class LoadImageWithURLTest : public ImageServerFixture {
protected:
    // A failed ASSERT_TRUE leaves this helper only: settle is skipped, but the calling test goes
    // on to its own checks. A cancelled task is expected to reach Completed as well.
    void waitUntilDone(const std::shared_ptr<net::URLSessionDownloadTask>& task) {
        ASSERT_TRUE(runUntil([&] { return task->state() == net::URLSessionTaskState::Completed; }));
        settle();
    }
};

struct DownloadCase {
    const char* name;
    bool showsPicture;
};

TEST_F(LoadImageWithURLTest, OnlyBodiesThatDecodeAreShownWhateverTheStatus) {
    // A row that shows no picture expects no callback either: the count stays 0, rather than being
    // 1 with a null image.
    const DownloadCase cases[] = {
        {"image.png", true},
        {"error.html", false},
        {"missing", false},
        {"missing-image.png", true},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ui::ImageView::create();
        auto calls = std::make_shared<Calls>();
        auto task = loadImageWithURL(view, url(c.name), recordInto(calls));
        ASSERT_TRUE(task);
        waitUntilDone(task);
        if (c.showsPicture) {
            EXPECT_TRUE(sameSize(view->image(), kFastWidth, kFastHeight));
            EXPECT_EQ(calls->count, 1);
            EXPECT_EQ(calls->image, view->image());
            EXPECT_TRUE(calls->allOnMainThread);
        } else {
            EXPECT_EQ(view->image(), nullptr);
            EXPECT_EQ(calls->count, 0);
        }
    }
}

TEST_F(LoadImageWithURLTest, ACancelledDownloadLeavesTheViewAlone) {
    // The long delay keeps the answer from arriving before the cancel below.
    slowSeconds_ = 5;
    auto previous = solidImage(1, 1, 9);
    auto view = ui::ImageView::createWithImage(previous);
    auto calls = std::make_shared<Calls>();
    auto task = loadImageWithURL(view, url("slow.png"), recordInto(calls));
    // Waits until the server has seen the request, so that a download already under way is
    // cancelled and not one that never started.
    ASSERT_TRUE(runUntil([&] { return requestsFor("slow.png") == 1; }));
    task->cancel();
    waitUntilDone(task);
    EXPECT_EQ(view->image(), previous);
    EXPECT_EQ(calls->count, 0);
}

TEST_F(LoadImageWithURLTest, ACancelAfterTheDataArrivedStillLeavesTheViewAlone) {
    auto previous = solidImage(1, 1, 9);
    auto view = ui::ImageView::createWithImage(previous);
    auto calls = std::make_shared<Calls>();
    auto task = loadImageWithURL(view, url("image.png"), recordInto(calls));
    // Off the main loop: the main-queue step that sets the picture waits behind this.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (task->state() != net::URLSessionTaskState::Completed &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(task->state(), net::URLSessionTaskState::Completed);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    task->cancel();
    settle();
    EXPECT_EQ(view->image(), previous);
    EXPECT_EQ(calls->count, 0);
}

TEST_F(LoadImageWithURLTest, AViewReleasedBeforeTheAnswerIsNotTouched) {
    auto view = ui::ImageView::create();
    // Observes the view without owning it, so after the reset expired() shows whether the download
    // holds a reference of its own.
    std::weak_ptr<ui::ImageView> weakView = view;
    auto calls = std::make_shared<Calls>();
    auto task = loadImageWithURL(view, url("slow.png"), recordInto(calls));
    view.reset();
    EXPECT_TRUE(weakView.expired()) << "the download must not keep the view alive";
    // A count of 0 proves something only once the answer is out and the task has completed, so
    // both waits come before the check.
    waitForSlowAnswers(1);
    waitUntilDone(task);
    EXPECT_EQ(calls->count, 0);
}

TEST_F(LoadImageWithURLTest, OfTwoDownloadsTheOneFinishingLastStays) {
    auto view = ui::ImageView::create();
    auto slowCalls = std::make_shared<Calls>();
    auto fastCalls = std::make_shared<Calls>();
    // Started first but answered last, so the order of finishing is the reverse of the order of
    // starting: the view shows the fast picture first and then the slow one.
    auto slowTask = loadImageWithURL(view, url("slow.png"), recordInto(slowCalls));
    auto fastTask = loadImageWithURL(view, url("image.png"), recordInto(fastCalls));
    ASSERT_TRUE(runUntil([&] { return fastCalls->count == 1; }));
    EXPECT_TRUE(sameSize(view->image(), kFastWidth, kFastHeight));
    ASSERT_TRUE(runUntil([&] { return slowCalls->count == 1; }));
    EXPECT_TRUE(sameSize(view->image(), kSlowWidth, kSlowHeight));
    EXPECT_EQ(fastCalls->count, 1);
}

TEST_F(LoadImageWithURLTest, AnEmptyCallbackStillSetsThePicture) {
    auto view = ui::ImageView::create();
    auto task = loadImageWithURL(view, url("image.png"), nullptr);
    // With no callback to count, the view's own image is the sign to wait for.
    ASSERT_TRUE(runUntil([&] { return view->image() != nullptr; }));
    EXPECT_TRUE(sameSize(view->image(), kFastWidth, kFastHeight));
}

TEST(ApplyShadowTest, SetsTheSoftBlackShadowOnlyWithoutAnImage) {
    auto view = ui::ImageView::create({0, 0, 40, 40});
    const graphics::LayerPtr& layer = view->layer();
    // Read before the call, so the check below holds whatever the default is.
    const bool masksToBounds = layer->masksToBounds();
    applyShadow(*view);
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_EQ(layer->shadowColor(), graphics::Color::black());
    EXPECT_EQ(layer->shadowOffset().width, 0.0f);
    EXPECT_EQ(layer->shadowOffset().height, 1.0f);
    EXPECT_EQ(layer->shadowOpacity(), 0.4f);
    EXPECT_EQ(layer->shadowRadius(), 2.0f);
    EXPECT_EQ(layer->masksToBounds(), masksToBounds);
}

TEST(ImageViewSelectorsTest, EveryImageViewAnswersToBothOperations) {
    // The class and its selectors are looked up by name below, so registration has to come first.
    imageloading::registerImageLoadingClasses();
    auto& registry = foundation::ClassRegistry::shared();
    auto view = registry.create("UIImageView");
    ASSERT_TRUE(view);
    EXPECT_TRUE(registry.respondsToSelector(*view, "loadImageWithURL:callback:"));
    EXPECT_TRUE(registry.respondsToSelector(*view, "image")) << "the platform's properties stay";
    EXPECT_EQ(registry.perform(*view, "applyShadow", nullptr), nullptr);
    EXPECT_EQ(static_cast<ui::ImageView&>(*view).layer()->shadowRadius(), 2.0f);
}

} // namespace
} // namespace imageloading_test
