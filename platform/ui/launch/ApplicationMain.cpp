/*
 * Runs the application from launch to exit, with a window if a host is installed and headless
 * otherwise. The hook and the host are kept in process-wide slots, so they have to be set before
 * the main function reads them. It connects the display, makes the delegate, catches quit signals,
 * launches, shows the window and then stays in the main run loop. A signal ends that loop by way
 * of a pipe, a watcher thread and the main queue, and the shutdown steps follow on the main path.
 */
#include "platform/ui/launch/ApplicationMain.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/ApplicationWindowHost.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

// A static inside a function is made on first use, so a hook can be installed even while other
// globals are still being initialised.
ApplicationLaunchHook& launchHook() {
    static ApplicationLaunchHook hook;
    return hook;
}

std::shared_ptr<ApplicationWindowHost>& windowHost() {
    static std::shared_ptr<ApplicationWindowHost> host;
    return host;
}

// A signal handler receives no context of its own, so the pipe's write end has to be a global.
int signalPipeWriteEnd = -1;

void writeQuitRequest(int) {
    // The handler can interrupt code that is about to read errno, so the value is put back after
    // the write. Only calls that are allowed in a signal handler are made here, which is why the
    // real work is left to the watcher.
    const int savedErrno = errno;
    const char byte = 's';
    [[maybe_unused]] ssize_t written = write(signalPipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

/// Turns SIGINT and SIGTERM into a terminate() on the main queue: the handler only writes a byte to a pipe,
/// a watcher thread reads it and posts the request. Restores the previous handlers when it goes.
class QuitSignals {
public:
    QuitSignals() {
        // Without a pipe no handler is installed and no thread starts, so the signals keep their
        // earlier behaviour and the destructor finds nothing to undo.
        if (pipe2(fds_, O_CLOEXEC) != 0)
            return;
        // The write end is in place before the handlers are. A signal that comes before the
        // watcher runs leaves its byte waiting in the pipe.
        signalPipeWriteEnd = fds_[1];
        struct sigaction action {};
        action.sa_handler = writeQuitRequest;
        sigemptyset(&action.sa_mask);
        // System calls that a signal interrupts are resumed where the system allows it, instead of
        // failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
        watcher_ = std::thread([readEnd = fds_[0]] { watch(readEnd); });
    }

    ~QuitSignals() {
        if (!watcher_.joinable())
            return;
        // The order matters: with the old handlers back, new signals no longer write to the pipe;
        // the stop byte then ends the watcher, and only after the join are the descriptors closed,
        // as the thread reads from one of them.
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        const char stop = 'q';
        [[maybe_unused]] ssize_t written = write(fds_[1], &stop, 1);
        watcher_.join();
        signalPipeWriteEnd = -1;
        close(fds_[0]);
        close(fds_[1]);
    }

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static void watch(int readEnd) {
        for (;;) {
            char byte = 0;
            ssize_t count = read(readEnd, &byte, 1);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0 || byte == 'q')
                return;
            // Termination is posted to the main queue rather than run on this thread. The loop
            // then goes on reading, so a second signal posts another request.
            dispatch::mainQueue()->async([] { Application::sharedApplication()->terminate(); });
        }
    }

    int fds_[2] = {-1, -1};
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    std::thread watcher_;
};

std::shared_ptr<ApplicationDelegate> makeDelegate(const std::string& className) {
    foundation::ErrorPtr error;
    auto object = foundation::ClassRegistry::shared().create(className, &error);
    if (!object) {
        std::fprintf(stderr, "ApplicationMain: cannot make the application delegate: no class named \"%s\"\n",
                     className.c_str());
        return nullptr;
    }
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(object);
    if (!delegate)
        std::fprintf(stderr, "ApplicationMain: class \"%s\" is not an application delegate\n",
                     className.c_str());
    return delegate;
}

} // namespace

void setApplicationLaunchHook(ApplicationLaunchHook hook) {
    launchHook() = std::move(hook);
}

void setApplicationWindowHost(std::shared_ptr<ApplicationWindowHost> host) {
    windowHost() = std::move(host);
}

bool hasApplicationWindowHost() {
    return windowHost() != nullptr;
}

void raiseApplicationWindow() {
    if (const std::shared_ptr<ApplicationWindowHost>& host = windowHost())
        host->raise();
}

int ApplicationMain(int /*argc*/, char** /*argv*/, const std::string& principalClassName,
                    const std::string& delegateClassName) {
    if (!principalClassName.empty() && principalClassName != "UIApplication") {
        std::fprintf(stderr, "ApplicationMain: unknown application class \"%s\"\n",
                     principalClassName.c_str());
        return 1;
    }
    // A copy of the pointer, so the host lives until the end of the run even if another one is
    // installed meanwhile.
    const std::shared_ptr<ApplicationWindowHost> host = windowHost();
    if (host) {
        if (std::optional<std::string> noDisplay = host->connect()) {
            std::fprintf(stderr, "%s\n", noDisplay->c_str());
            return 2;
        }
    }
    auto application = Application::sharedApplication();
    auto delegate = makeDelegate(delegateClassName);
    if (!delegate) {
        // The display is already connected at this point, so this early exit has to close the host
        // itself.
        if (host)
            host->close();
        return 1;
    }
    application->setDelegate(delegate);

    // Lives until the function returns, so signals are still caught while the host closes and the
    // delegate handles termination.
    QuitSignals quitSignals;
    // Started normally from the desktop: there are no launch options.
    delegate->applicationDidFinishLaunchingWithOptions(*application, std::nullopt);
    if (auto& hook = launchHook())
        hook(*application);
    // The key window is looked up only now, because the launch handler or the hook may have
    // created it. Headless, there is no message, and the run loop starts as after a successful
    // show.
    std::optional<std::string> notShown = host ? host->show(Window::keyWindow(), *application) : std::nullopt;
    if (notShown) {
        std::fprintf(stderr, "%s\n", notShown->c_str());
    } else {
        // Launched means active; from here on a window host follows its window's focus.
        application->setApplicationState(ApplicationState::Active);
        dispatch::RunLoop::main().run();
    }

    if (host)
        host->close();
    // Also reached when the window could not be shown, since the delegate has already been told of
    // the launch.
    delegate->applicationWillTerminate(*application);
    return notShown ? 1 : 0;
}

} // namespace ui
