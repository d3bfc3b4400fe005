/*
 * Checks what AsyncImageView displays before, during and after a load from the local HTTPS server.
 * Tests call setURL and read image() at once to see the immediate effect, then pump the main loop
 * to see the delivered one. Pictures are told apart by size, or by comparing with the very image
 * that was passed in. The last test goes through the class registry instead, setting the same
 * properties by key.
 */
#include "imageloading/AsyncImageView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/views/ImageNamed.h"
#include "tests/imageloading/ImageServerFixture.h"

#include <gtest/gtest.h>

namespace imageloading_test {
namespace {

using imageloading::AsyncImageView;

class AsyncImageViewTest : public ImageServerFixture {
protected:
    // Pumps the main loop until the view's image has this size, and gives false if the fixture's 5
    // s watchdog runs out first.
    bool shows(int width, int height) {
        return runUntil([&] { return sameSize(view_->image(), width, height); });
    }

    std::shared_ptr<AsyncImageView> view_ = AsyncImageView::create({0, 0, 60, 60});
    graphics::ImagePtr placeholder_ = solidImage(1, 1, 1);
};

TEST_F(AsyncImageViewTest, ShowsThePlaceholderThenThePicture) {
    view_->setURL(url("image.png"), placeholder_);
    EXPECT_EQ(view_->image(), placeholder_);
    EXPECT_TRUE(shows(kFastWidth, kFastHeight));
}

TEST_F(AsyncImageViewTest, TheResultOfAnEarlierURLIsDropped) {
    view_->setURL(url("slow.png"), placeholder_);
    view_->setURL(url("image.png"));
    // The second call passed no placeholder, so the one from the first call still shows.
    EXPECT_EQ(view_->image(), placeholder_);
    ASSERT_TRUE(shows(kFastWidth, kFastHeight));
    waitForSlowAnswers(1);
    EXPECT_TRUE(sameSize(view_->image(), kFastWidth, kFastHeight));
}

TEST_F(AsyncImageViewTest, NoURLShowsThePlaceholderAndDropsTheLoadUnderWay) {
    // This 2 × 2 placeholder differs from the 1 × 1 one passed next, so the check proves that the
    // second call replaced it.
    view_->setURL(url("slow.png"), solidImage(2, 2, 2));
    view_->setURL(std::nullopt, placeholder_);
    EXPECT_EQ(view_->image(), placeholder_);
    waitForSlowAnswers(1);
    EXPECT_EQ(view_->image(), placeholder_);
}

TEST_F(AsyncImageViewTest, AFailedLoadShowsThePlaceholderCurrentOnArrival) {
    // Two ways to fail: the first address answers 200 with HTML that is no picture, the second
    // answers 404.
    for (const char* name : {"error.html", "missing"}) {
        SCOPED_TRACE(name);
        auto later = solidImage(3, 3, 3);
        view_->setURL(url(name), placeholder_);
        // Set before the loop is pumped, so the failure arrives afterwards: the view stays at 1 ×
        // 1 here and turns to 3 × 3 only when the load fails.
        view_->setPlaceholderImage(later);
        EXPECT_EQ(view_->image(), placeholder_) << "a placeholder is only stored";
        EXPECT_TRUE(runUntil([&] { return view_->image() == later; }));
    }
}

TEST_F(AsyncImageViewTest, AViewReleasedBeforeItsResultIsNotTouched) {
    std::weak_ptr<AsyncImageView> weakView = view_;
    view_->setURL(url("slow.png"), placeholder_);
    view_.reset();
    EXPECT_TRUE(weakView.expired());
    waitForSlowAnswers(1);
}

TEST_F(AsyncImageViewTest, TheStoryboardSetsItsURLAndPlaceholderByKey) {
    auto& registry = foundation::ClassRegistry::shared();
    auto object = registry.create("AsyncImageView");
    ASSERT_TRUE(object);
    auto view = std::static_pointer_cast<AsyncImageView>(object);
    EXPECT_EQ(view->url(), std::nullopt);
    EXPECT_EQ(view->placeholderImage(), nullptr);
    EXPECT_TRUE(registry.respondsToSelector(*view, "setURL:placeholderImage:"));
    EXPECT_TRUE(registry.respondsToSelector(*view, "applyShadow")) << "it is an image view";

    // A null result means success. The placeholder has to be set before the URL, because setting
    // the URL is what displays it.
    EXPECT_EQ(registry.setValueForKey(*view, "placeholderImage",
                                      foundation::Object(std::make_shared<ui::ImageObject>(placeholder_))),
              nullptr);
    EXPECT_EQ(view->placeholderImage(), placeholder_);
    EXPECT_EQ(registry.setValueForKey(*view, "url", foundation::Object(urlText("image.png"))), nullptr);
    EXPECT_EQ(view->image(), placeholder_);
    EXPECT_TRUE(runUntil([&] { return sameSize(view->image(), kFastWidth, kFastHeight); }));
    EXPECT_EQ(registry.valueForKey(*view, "url"), foundation::Object(urlText("image.png")));

    // A string is accepted for this key only if it parses as a URL; otherwise the error is the one
    // for a wrong type.
    foundation::ErrorPtr error = registry.setValueForKey(*view, "url", foundation::Object("not a url"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "wrong value type for key \"url\" of class AsyncImageView");
    // A null value clears the URL and puts the stored placeholder back in place of the downloaded
    // picture.
    EXPECT_EQ(registry.setValueForKey(*view, "url", foundation::Object::null()), nullptr);
    EXPECT_EQ(view->url(), std::nullopt);
    EXPECT_EQ(view->image(), placeholder_);
}

} // namespace
} // namespace imageloading_test
