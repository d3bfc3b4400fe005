/*
 * Hosts one root controller's view and drives its appearance. Setting a root on a hidden window
 * only stores it; makeKeyAndVisible then shows it, and on a visible window the swap happens at
 * once.
 */
#include "platform/ui/controllers/Window.h"

namespace ui {

namespace {

// Weak, so a destroyed key window reads as null instead of being kept alive.
std::weak_ptr<Window>& currentKeyWindow() {
    static std::weak_ptr<Window> window;
    return window;
}

constexpr unsigned kFlexibleSize = AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight;

} // namespace

std::shared_ptr<Window> Window::create(const graphics::Rect& frame) {
    return std::make_shared<Window>(frame);
}

Window::Window(const graphics::Rect& frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(ViewControllerPtr controller) {
    if (controller == rootViewController_)
        return;
    if (rootViewController_) {
        // The old view leaves between the two callbacks, which are skipped while the window is
        // hidden.
        if (visible_)
            rootViewController_->beginAppearanceTransition(false, false);
        if (rootViewController_->isViewLoaded())
            rootViewController_->view()->removeFromSuperview();
        if (visible_)
            rootViewController_->endAppearanceTransition();
    }
    rootViewController_ = std::move(controller);
    if (visible_)
        showRootView();
}

void Window::makeKeyAndVisible() {
    // Precedes the visibility check, so a window already shown can become key again without
    // repeating the appearance callbacks.
    currentKeyWindow() = std::static_pointer_cast<Window>(shared_from_this());
    if (visible_)
        return;
    visible_ = true;
    showRootView();
}

bool Window::isKeyWindow() const {
    return currentKeyWindow().lock().get() == this;
}

std::shared_ptr<Window> Window::keyWindow() {
    return currentKeyWindow().lock();
}

void Window::showRootView() {
    if (!rootViewController_)
        return;
    ViewPtr view = rootViewController_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(kFlexibleSize);
    // Index 0 puts the root view beneath any other subviews of the window.
    insertSubviewAtIndex(view, 0);
    rootViewController_->beginAppearanceTransition(true, false);
    rootViewController_->endAppearanceTransition();
}

} // namespace ui
