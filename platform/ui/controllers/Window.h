#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <string>

namespace ui {

class Application;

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

/// Loads the initial scene of the storyboard `name` ("UIMainStoryboardFile" of the information
/// dictionary, else "Main"), puts it in a new window, hands the window to the application's delegate and
/// makes it key and visible, its first screen's view loaded. On error nothing is shown.
foundation::ErrorPtr showInitialStoryboardScene(Application& application, const std::string& name = {});
/// Makes ApplicationMain's launch hook call showInitialStoryboardScene; when the storyboard cannot be
/// wired it prints the error and ends the process with exit code 1 rather than start half-wired.
void installStoryboardLaunchHook(const std::string& name = {});

} // namespace ui
