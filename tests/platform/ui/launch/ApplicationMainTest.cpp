/*
 * Runs ApplicationMain inside the test process and checks its exit status, its error output and
 * the order in which the delegate and the launch hook are called. The delegate is made by class
 * name, so the tests hold no instance of it: it reports through a shared list of calls and takes
 * its orders from a static field. It posts its own quit during launch, which is what lets
 * ApplicationMain return. The shared application, the hook and the static field outlive a test, so
 * the fixture resets them around each one.
 */
#include "platform/ui/launch/ApplicationMain.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

// One list shared by the delegate, the launch hook and the tests. It keeps its contents from run
// to run, so it has to be cleared before each run that is compared.
std::vector<std::string>& calls() {
    static std::vector<std::string> recorded;
    return recorded;
}

/// Records the calls; quits its run loop with terminate() or a signal, as `quitBy` says.
class QuittingDelegate : public ui::ApplicationDelegate {
public:
    // Zero quits through terminate(); any other value is raised as a signal.
    static inline int quitSignal = 0;

    bool
    applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                             const std::optional<foundation::Dictionary>& options) override {
        calls().push_back(options ? "launch with options" : "launch");
        // The block owns a shared pointer to the application, so the object lives at least until
        // the block has run.
        auto app = std::static_pointer_cast<ui::Application>(application.shared_from_this());
        // Posted rather than done at once, so that launching can finish first: "didBecomeActive"
        // is expected before "willTerminate".
        dispatch::mainQueue()->async([app] {
            if (quitSignal)
                std::raise(quitSignal);
            else
                app->terminate();
        });
        return true;
    }
    void applicationDidBecomeActive(ui::Application&) override { calls().push_back("didBecomeActive"); }
    void applicationWillTerminate(ui::Application&) override { calls().push_back("willTerminate"); }
};

// "NotADelegate" can be found and made by name but is a plain RuntimeObject, which separates the
// error for a wrong type from the one for an unknown name.
void registerTestDelegate() {
    foundation::ClassBuilder<QuittingDelegate>("QuittingDelegate", "UIResponder");
    foundation::ClassBuilder<foundation::RuntimeObject>(
        "NotADelegate", "", [] { return std::make_shared<foundation::RuntimeObject>(); });
}

class ApplicationMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestDelegate();
        calls().clear();
        // A finished run leaves the shared application Active, so each test has to put it back to
        // Inactive.
        ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Inactive);
    }
    void TearDown() override {
        // A hook left behind would add its own entry to the calls that a later test compares.
        ui::setApplicationLaunchHook({});
        ui::Application::sharedApplication()->setDelegate(nullptr);
        QuittingDelegate::quitSignal = 0;
    }
};

TEST_F(ApplicationMainTest, UnknownDelegateClassFailsWithAClearLine) {
    struct Case {
        const char* principal;
        const char* delegate;
        const char* line;
    };
    // The last case names a valid delegate, so only the application class can be at fault. Each
    // case expects status 1 and exactly one line on stderr, and the delegate must not be called in
    // any of them.
    const Case cases[] = {
        {"", "NoSuchDelegate",
         "ApplicationMain: cannot make the application delegate: no class named \"NoSuchDelegate\"\n"},
        {"", "NotADelegate", "ApplicationMain: class \"NotADelegate\" is not an application delegate\n"},
        {"NoSuchApplication", "QuittingDelegate",
         "ApplicationMain: unknown application class \"NoSuchApplication\"\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ui::ApplicationMain(0, nullptr, c.principal, c.delegate), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(ApplicationMainTest, LaunchesRunsTheHookAndTerminates) {
    // The entry tells whether the delegate was already set when the hook ran. The expected list
    // places the hook after launching and before the application becomes active.
    ui::setApplicationLaunchHook([](ui::Application& application) {
        calls().push_back(application.delegate() ? "hook with delegate" : "hook");
    });
    EXPECT_EQ(ui::ApplicationMain(0, nullptr, "", "QuittingDelegate"), 0);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"launch", "hook with delegate", "didBecomeActive", "willTerminate"}));
    EXPECT_EQ(ui::Application::sharedApplication()->applicationState(), ui::ApplicationState::Active);
}

TEST_F(ApplicationMainTest, QuitSignalsEndTheRunLoopAndTellTheDelegate) {
    for (int quitSignal : {SIGTERM, SIGINT}) {
        // SetUp runs once for the whole test, so the second signal needs the list and the state
        // reset here.
        calls().clear();
        ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Inactive);
        QuittingDelegate::quitSignal = quitSignal;
        EXPECT_EQ(ui::ApplicationMain(0, nullptr, "UIApplication", "QuittingDelegate"), 0);
        EXPECT_EQ(calls(), (std::vector<std::string>{"launch", "didBecomeActive", "willTerminate"}))
            << quitSignal;
    }
    // The previous handlers are back: the default would end the test binary, so check for it.
    struct sigaction current {};
    // With a null new action, sigaction only reads the handler that is installed.
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

} // namespace
