/*
 * Checks what the loader reports for a fetch, on which thread, and what it leaves in its cache.
 * Each fetch returns a shared report that the callback fills in; waitFor pumps until it arrives
 * and makes sure there is only one. Request counts from the local server then tell a cached answer
 * from a download.
 */
#include "imageloading/ImageLoader.h"

#include "tests/imageloading/ImageServerFixture.h"

#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace imageloading_test {
namespace {

using imageloading::ImageLoader;

/// One fetch's report; written on whichever queue the loader reports on.
struct Report {
    // Guards the fields below, since a transport error is reported off the main thread while the
    // test reads them.
    std::mutex mutex;
    int calls = 0;
    graphics::ImagePtr image;
    std::string urlString;
    bool onMainThread = false;
};

class ImageLoaderTest : public ImageServerFixture {
protected:
    std::shared_ptr<Report> fetch(const std::string& urlString) {
        auto report = std::make_shared<Report>();
        // Captures the report by shared pointer, so a callback that comes after the test has ended
        // still writes to live memory.
        loader_.fetchImage(urlString, [report](graphics::ImagePtr image, const std::string& text) {
            std::lock_guard lock(report->mutex);
            ++report->calls;
            report->image = std::move(image);
            report->urlString = text;
            report->onMainThread = dispatch::isMainThread();
        });
        return report;
    }

    /// Waits for the report, then checks nothing else arrives.
    void waitFor(const std::shared_ptr<Report>& report) {
        ASSERT_TRUE(runUntil([&] {
            // Locked only for each look, so the callback can take the mutex between polls.
            std::lock_guard lock(report->mutex);
            return report->calls > 0;
        }));
        // Called without the lock held; a duplicate report would need it to raise the count.
        settle();
        std::lock_guard lock(report->mutex);
        EXPECT_EQ(report->calls, 1);
    }

    // A loader for each test, so its cache starts empty and the entry counts are exact.
    ImageLoader loader_;
};

TEST_F(ImageLoaderTest, ASecondFetchIsServedFromTheCacheWithoutTheNetwork) {
    auto first = fetch(urlText("image.png"));
    waitFor(first);
    EXPECT_TRUE(sameSize(first->image, kFastWidth, kFastHeight));
    EXPECT_EQ(first->urlString, urlText("image.png"));
    EXPECT_TRUE(first->onMainThread);

    // With the server gone, only the cache can still supply the picture.
    server_.stop();
    auto second = fetch(urlText("image.png"));
    waitFor(second);
    EXPECT_TRUE(sameSize(second->image, kFastWidth, kFastHeight));
    EXPECT_EQ(second->urlString, urlText("image.png"));
    EXPECT_TRUE(second->onMainThread);
    EXPECT_EQ(requestsFor("image.png"), 1);
}

TEST_F(ImageLoaderTest, TheCacheKeyIsTheExactText) {
    waitFor(fetch(urlText("image.png")));
    // The server answers both paths with the same picture, but the added slash makes another key:
    // one request for each and two entries.
    auto withSlash = fetch(urlText("image.png/"));
    waitFor(withSlash);
    EXPECT_TRUE(sameSize(withSlash->image, kFastWidth, kFastHeight));
    EXPECT_EQ(requestsFor("image.png"), 1);
    EXPECT_EQ(requestsFor("image.png/"), 1);
    EXPECT_EQ(loader_.cache().count(), 2u);
}

TEST_F(ImageLoaderTest, AnErrorPageIsCachedAndKeepsReportingNone) {
    for (const char* name : {"error.html", "missing"}) {
        SCOPED_TRACE(name);
        // The second round is answered from the cache, so the request count stays at 1 although no
        // image could be made from the bytes.
        for (int round = 0; round < 2; ++round) {
            auto report = fetch(urlText(name));
            waitFor(report);
            EXPECT_EQ(report->image, nullptr);
            EXPECT_EQ(report->urlString, urlText(name));
            EXPECT_TRUE(report->onMainThread);
        }
        EXPECT_EQ(requestsFor(name), 1);
        auto cached = loader_.cache().objectForKey(urlText(name));
        ASSERT_TRUE(cached);
        // The cache holds the raw body as received, not a decoded image, so even an error page is
        // kept.
        EXPECT_EQ(std::string(cached->begin(), cached->end()), kErrorPage);
    }
}

TEST_F(ImageLoaderTest, ATransportErrorReportsNoneOffTheMainQueueAndCachesNothing) {
    const std::string unreachable = urlText("image.png");
    // Stopped before the first fetch, so the connection itself fails and there is no body to
    // cache.
    server_.stop();
    auto report = fetch(unreachable);
    waitFor(report);
    EXPECT_EQ(report->image, nullptr);
    EXPECT_EQ(report->urlString, unreachable);
    // Unlike the results above, this report comes on another thread; a callback that touches views
    // has to move to the main queue itself.
    EXPECT_FALSE(report->onMainThread);
    EXPECT_EQ(loader_.cache().objectForKey(unreachable), nullptr);
}

TEST_F(ImageLoaderTest, ATextThatIsNoURLReportsNone) {
    auto report = fetch("not a url");
    waitFor(report);
    EXPECT_EQ(report->image, nullptr);
    // The text comes back unchanged even when it cannot be parsed, so a caller can still match the
    // report to its request.
    EXPECT_EQ(report->urlString, "not a url");
    EXPECT_EQ(loader_.cache().count(), 0u);
}

TEST(ImageLoaderSharedTest, TheDefaultLoaderIsOneObject) {
    // Compares addresses, so two equal but separate loaders would fail.
    EXPECT_EQ(&ImageLoader::defaultLoader(), &ImageLoader::defaultLoader());
}

} // namespace
} // namespace imageloading_test
