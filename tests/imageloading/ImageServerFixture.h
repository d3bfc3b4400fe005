#pragma once

#include "imageloading/ImageLoadingClasses.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/URL.h"
#include "platform/graphics/Image.h"
#include "platform/net/URLSession.h"
#include "tests/support/HttpsTestServer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace imageloading_test {

/// A solid picture of the given size, so pictures from different addresses tell apart by size.
inline graphics::ImagePtr solidImage(int width, int height, std::uint8_t red) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height),
                                      graphics::Image::premultiply(red, 0, 0, 255));
    return graphics::Image::withPixels(width, height, std::move(pixels));
}

inline bool sameSize(const graphics::ImagePtr& image, int width, int height) {
    return image && image->pixelWidth() == width && image->pixelHeight() == height;
}

/// A local HTTPS server with pictures, error pages and a slow picture, and the main run loop to pump.
/// Every test's addresses carry a path prefix of their own, so the process-wide loader's cache never
/// serves one test what another downloaded.
class ImageServerFixture : public ::testing::Test {
protected:
    static constexpr double kWatchdogSeconds = 5.0;
    // Fast picture 4 × 3, slow picture 2 × 5.
    static constexpr int kFastWidth = 4, kFastHeight = 3, kSlowWidth = 2, kSlowHeight = 5;

    void SetUp() override {
        loop_ = &dispatch::RunLoop::main();
        imageloading::registerImageLoadingClasses();
        fastPNG_ = solidImage(kFastWidth, kFastHeight, 200)->pngData();
        slowPNG_ = solidImage(kSlowWidth, kSlowHeight, 50)->pngData();
        serve(R"(.*/image\.png/?)", 200, fastPNG_, "image/png");
        serve(R"(.*/error\.html)", 200, kErrorPage, "text/html");
        serve(R"(.*/missing)", 404, kErrorPage, "text/html");
        serve(R"(.*/missing-image\.png)", 404, fastPNG_, "image/png");
        server_.get(R"(.*/slow\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            count(request.path);
            server_.sleepUnlessStopping(slowSeconds_);
            response.set_content(std::string(slowPNG_.begin(), slowPNG_.end()), "image/png");
            ++slowAnswered_;
        });
        std::string error;
        ASSERT_TRUE(server_.start(&error)) << error;
        // Read when a task resumes; set before any task of this test exists.
        ::setenv("SSL_CERT_FILE", server_.caFile().c_str(), 1);
        static std::atomic<int> nextPrefix{0};
        prefix_ = "/t" + std::to_string(nextPrefix++);
    }

    void TearDown() override { server_.stop(); }

    std::string urlText(const std::string& name) const { return server_.url(prefix_ + "/" + name); }
    foundation::URL url(const std::string& name) const { return *foundation::URL::withString(urlText(name)); }

    int requestsFor(const std::string& name) {
        std::lock_guard lock(countsMutex_);
        return counts_[prefix_ + "/" + name];
    }

    /// Pumps the main loop until `predicate` holds (the watchdog fails a hang). Polls in short slices, as
    /// conditions that change off the main queue do not wake the loop.
    bool runUntil(const std::function<bool()>& predicate) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(kWatchdogSeconds);
        while (!loop_->runUntil(predicate, 0.01)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
        return true;
    }

    /// Lets deliveries already under way reach the main queue and run there: the session's queue is
    /// serial, so a block queued behind them runs after them.
    void settle() {
        loop_->runFor(0.05);
        bool done = false;
        net::URLSession::sharedSession()->delegateQueue()->async(
            [&done] { dispatch::mainQueue()->async([&done] { done = true; }); });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    /// Waits until the slow handler has answered `answers` times, then settles.
    void waitForSlowAnswers(int answers) {
        ASSERT_TRUE(runUntil([&] { return slowAnswered_.load() >= answers; }));
        loop_->runFor(0.2);
        settle();
    }

    static constexpr const char* kErrorPage = "<html><body><h1>Service unavailable</h1></body></html>";

    dispatch::RunLoop* loop_ = nullptr;
    test_support::HttpsTestServer server_;
    std::vector<std::uint8_t> fastPNG_;
    std::vector<std::uint8_t> slowPNG_;
    double slowSeconds_ = 0.5;
    std::atomic<int> slowAnswered_{0};

private:
    void serve(const std::string& pattern, int status, const std::string& body, const std::string& type) {
        server_.get(pattern,
                    [this, status, body, type](const httplib::Request& request, httplib::Response& response) {
                        count(request.path);
                        response.status = status;
                        response.set_content(body, type);
                    });
    }
    void serve(const std::string& pattern, int status, const std::vector<std::uint8_t>& bytes,
               const std::string& type) {
        serve(pattern, status, std::string(bytes.begin(), bytes.end()), type);
    }
    void count(const std::string& path) {
        std::lock_guard lock(countsMutex_);
        ++counts_[path];
    }

    std::string prefix_;
    std::mutex countsMutex_;
    std::map<std::string, int> counts_;
};

} // namespace imageloading_test
