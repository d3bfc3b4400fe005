#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/ViewControllerTransitioning.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {

/// One modal presentation, from presenting until the end of its dismissal: the container over the
/// window, where the presenter's view came from, and the transition under way. The presenter holds it.
class ModalPresentation : public std::enable_shared_from_this<ModalPresentation> {
public:
    using Completion = ViewController::Completion;

    static void present(const ViewControllerPtr& presenter, const ViewControllerPtr& presented, bool animated,
                        Completion completion);
    /// Dismisses what `presenter` presents.
    static void dismiss(const ViewControllerPtr& presenter, bool animated, Completion completion);

    /// Called once by the transition's context.
    void finishTransition(bool presenting, bool didComplete);

    const ViewPtr& container() const { return container_; }
    ViewControllerPtr presenter() const { return presenter_.lock(); }
    ViewControllerPtr presented() const { return presented_.lock(); }

private:
    struct PendingDismissal {
        bool animated;
        Completion completion;
    };

    bool removesPresenterView() const { return style_ == ModalPresentationStyle::FullScreen; }
    void run(bool presenting, bool animated, const AnimatedTransitioningPtr& animator, Completion completion);
    void restorePresenterView();
    void unlink();

    std::weak_ptr<ViewController> presenter_;
    std::weak_ptr<ViewController> presented_;
    ModalPresentationStyle style_ = ModalPresentationStyle::FullScreen;
    // The container covers the presenter's window; a presenter in no window gets a stand-alone host. The
    // window is not held: it holds the presenter, which holds this.
    ViewPtr standAloneHost_;
    ViewPtr container_;
    std::weak_ptr<View> presenterSuperview_;
    std::size_t presenterIndex_ = 0;

    bool inTransition_ = false;
    bool animated_ = false;
    AnimatedTransitioningPtr animator_;
    std::shared_ptr<ViewControllerContextTransitioning> context_;
    Completion completion_;
    std::optional<PendingDismissal> pendingDismissal_;
};

} // namespace ui
