#include "styled/LoadingView.h"

#include "animation/MotionAnimation.h"
#include "platform/graphics/Animation.h"
#include "platform/ui/storyboard/Nib.h"
#include "styled/UIHelpers.h"

#include <limits>

namespace styled {

namespace {

constexpr double kSpinDuration = 0.9;
constexpr double kFadeDuration = 0.7;

} // namespace

void LoadingView::awakeFromNib() {
    View::awakeFromNib();
    auto indicator = indicatorView();
    // The indicator is an optional outlet; without it the overlay simply has no spin.
    if (!indicator)
        return;
    auto spin = graphics::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(graphics::AnimationValue(radiansFromDegrees(0)));
    // A full turn ends at the angle where it began, so the repeats join without a visible jump.
    spin->setToValue(graphics::AnimationValue(radiansFromDegrees(360)));
    spin->setDuration(kSpinDuration);
    // The largest finite float turns it for as long as the view lives.
    spin->setRepeatCount(std::numeric_limits<float>::max());
    indicator->layer()->addAnimation(spin, "");
}

ui::ViewPtr LoadingView::vantorLoadingView() {
    // A missing or broken nib is a build fault; an empty overlay keeps the caller going.
    if (auto nib = ui::Nib::nibWithName("LoadingView")) {
        auto objects = nib->instantiateWithOwner(nullptr);
        if (!objects.empty())
            if (auto view = std::dynamic_pointer_cast<ui::View>(objects.front()))
                return view;
    }
    // This fallback is built directly and has no indicator set.
    return std::make_shared<LoadingView>();
}

void showLoading(ui::View& host) {
    if (host.viewWithTag(LoadingViewConstants::overlayTag))
        return;
    ui::ViewPtr overlay = LoadingView::vantorLoadingView();
    overlay->setFrame(host.bounds());
    overlay->setTag(LoadingViewConstants::overlayTag);
    host.addSubview(overlay);
    // The start value must be set outside the animation, so that the fade has 0 to run from.
    overlay->setAlpha(0);
    animation::MotionAnimation::run(kFadeDuration, [overlay] { overlay->setAlpha(1); });
}

void hideLoading(ui::View& host) {
    ui::ViewPtr overlay = host.viewWithTag(LoadingViewConstants::overlayTag);
    if (!overlay)
        return;
    overlay->setAlpha(1);
    // Both closures hold the overlay by shared pointer, which keeps it alive until the completion
    // has removed it from its host. It fades while growing to three times its size.
    animation::MotionAnimation::runWithCompletion(
        kFadeDuration,
        [overlay] {
            overlay->setAlpha(0);
            overlay->setTransform(graphics::AffineTransform::makeScale(3, 3));
        },
        [overlay](bool /*finished*/) { overlay->removeFromSuperview(); });
}

} // namespace styled
