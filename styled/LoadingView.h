#pragma once

#include "animation/MotionView.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>

namespace styled {

/// A full-size overlay with an endlessly spinning indicator, loaded from the nib "LoadingView".
class LoadingView : public ui::View {
public:
    explicit LoadingView(const graphics::Rect& frame = {}) : View(frame) {}

    std::shared_ptr<animation::MotionView> indicatorView() const { return indicatorView_.lock(); }
    void setIndicatorView(const std::shared_ptr<animation::MotionView>& view) { indicatorView_ = view; }

    /// Starts the spin.
    void awakeFromNib() override;

    /// The first top-level view of the nib "LoadingView"; a plain empty view when the nib cannot be read.
    static ui::ViewPtr vantorLoadingView();

private:
    std::weak_ptr<animation::MotionView> indicatorView_;
};

/// The tag that marks the overlay inside its host view.
struct LoadingViewConstants {
    static constexpr std::int64_t overlayTag = 1000;
};

/// Fades a loading overlay in over `host` unless a view tagged as the overlay is already there.
void showLoading(ui::View& host);
/// Fades out, zooms and then removes the overlay of `host`, if it has one.
void hideLoading(ui::View& host);

} // namespace styled
