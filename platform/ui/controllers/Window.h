#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <string>

namespace ui {

/// The root of the view tree on screen: 375 × 667 points. Its root view controller's view fills it.
class Window : public View {
public:
    static std::shared_ptr<Window> create(const graphics::Rect& frame = {{0, 0},
                                                                         ViewController::kScreenSize});
    explicit Window(const graphics::Rect& frame = {{0, 0}, ViewController::kScreenSize});
    ~Window() override;

    const ViewControllerPtr& rootViewController() const { return rootViewController_; }
    /// Puts the controller's view in the window (replacing the previous root's), sized to the window.
    void setRootViewController(ViewControllerPtr controller);

    /// Makes the window the key window and shows it: the root controller's view appears.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    /// The key window; held weakly (its owner, the application delegate, keeps it).
    static std::shared_ptr<Window> keyWindow();

private:
    void showRootView();

    ViewControllerPtr rootViewController_;
    bool visible_ = false;
};

} // namespace ui
