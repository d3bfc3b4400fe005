#include "platform/render/WindowHost.h"

#include "platform/foundation/Bundle.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/views/DisplayLink.h"

namespace render {

namespace {
constexpr const char* kDefaultTitle = "ZEMO Wave";
} // namespace

std::shared_ptr<WindowHost> WindowHost::install() {
    auto host = std::make_shared<WindowHost>();
    ui::setApplicationWindowHost(host);
    return host;
}

std::string WindowHost::windowTitle() {
    const std::optional<foundation::Object> name =
        foundation::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleDisplayName");
    if (name && name->string() && !name->string()->empty())
        return *name->string();
    return kDefaultTitle;
}

WindowHost::~WindowHost() {
    close();
}

std::optional<std::string> WindowHost::connect() {
    if (connected_)
        return std::nullopt;
    std::optional<std::string> noDisplay = Window::connect();
    connected_ = !noDisplay;
    // Layout measures text with the faces it is painted in (the pinned ones the screenshots show, or the
    // system's when those files are missing); that must be in place before the launch lays anything out.
    if (connected_)
        TextPainter::usePinnedFaces();
    return noDisplay;
}

std::optional<std::string> WindowHost::show(const std::shared_ptr<ui::Window>& window,
                                            ui::Application& application) {
    if (!window)
        return "No window to show: the launch made no key window.";
    std::string error;
    window_ = Window::open(windowTitle(), window, &error);
    if (!window_)
        return error;
    router_ = std::make_unique<ui::InputRouter>(
        window, std::static_pointer_cast<ui::Application>(application.shared_from_this()));
    router_->keyboardFocus().setTextInputSwitch(
        [shown = window_.get()](bool on) { shown->setTextInput(on); });

    dispatch::RunLoop& loop = dispatch::RunLoop::main();
    loop.setWaiter(window_->runLoopWaiter());
    std::weak_ptr<WindowHost> weakSelf = weak_from_this();
    observer_ = loop.addBeforeSleepObserver([weakSelf] {
        if (auto self = weakSelf.lock())
            self->handleWindowEvents();
    });
    ui::DisplayLink::shared().setPainter([weakSelf] {
        if (auto self = weakSelf.lock(); self && self->window_)
            self->window_->paint();
    });
    return std::nullopt;
}

void WindowHost::handleWindowEvents() {
    // Input changes what is shown; one more turn lets the display link paint it, whichever of the two
    // observers ran first.
    if (window_ && router_ && window_->processEvents(*router_))
        dispatch::RunLoop::main().wakeUp();
}

void WindowHost::raise() {
    if (window_)
        window_->raise();
}

void WindowHost::close() {
    if (window_) {
        dispatch::RunLoop& loop = dispatch::RunLoop::main();
        if (observer_)
            loop.removeBeforeSleepObserver(*observer_);
        observer_.reset();
        ui::DisplayLink::shared().setPainter({});
        loop.setWaiter(nullptr);
        router_.reset();
        window_.reset();
    }
    if (connected_) {
        connected_ = false;
        Window::disconnect();
    }
}

} // namespace render
