#include "platform/ui/controllers/MailComposeViewController.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/controllers/Window.h"
#include "tests/platform/ui/controllers/ControllerTestClasses.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using ::testing::ElementsAre;

struct RecordingMailDelegate : ui::MailComposeViewControllerDelegate {
    void mailComposeControllerDidFinishWithResult(ui::MailComposeViewController&,
                                                  ui::MailComposeResult result,
                                                  const foundation::ErrorPtr& error) override {
        this->result = result;
        this->error = error;
    }
    // Empty until the composer reports, which is the condition composeAndPresent() waits for.
    std::optional<ui::MailComposeResult> result;
    foundation::ErrorPtr error;
};

/// PATH points at a folder of our own; a fake xdg-email there records its arguments, one a line, and
/// exits with the status written in `status`.
class MailComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller_test::registerTestClasses();
        // getenv() gives null for an unset variable, which std::string cannot take. The value is
        // copied because a later setenv() may invalidate the pointer.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // The test's name in the path keeps different tests apart when they run in parallel
        // processes.
        folder =
            std::filesystem::temp_directory_path() /
            ("zemo-mail-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        // Lets work still queued on the main loop run while the window, the controllers and the
        // folder exist.
        dispatch::RunLoop::main().runFor(0.02);
        std::filesystem::remove_all(folder);
    }

    // The script finds its folder by cutting its own name off $0: /tmp/x/xdg-email becomes /tmp/x.
    // It writes one argument a line, so an argument containing a line break would be read back as
    // two. Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before anything runs the script.
    void installFakeMailProgram(int status) {
        const auto script = folder / "xdg-email";
        // Shell built-ins only: PATH holds nothing but this folder.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "dir=${0%/*}\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/args\"\n"
                                 "read status < \"$dir/status\"\n"
                                 "exit $status\n";
        std::ofstream(folder / "status") << status << "\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", folder.c_str(), 1);
    }

    // A missing file makes the first getline fail, so "the program never ran" reads as an empty
    // list.
    std::vector<std::string> recordedArguments() const {
        std::ifstream file(folder / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // The delegate is set before presenting so that no result can be missed. The wait ends after 5
    // seconds at the latest. EXPECT is used because ASSERT cannot return from a function with a
    // value; callers therefore assert the result before reading it.
    std::shared_ptr<ui::MailComposeViewController> composeAndPresent(std::vector<std::string> recipients) {
        auto composer = std::make_shared<ui::MailComposeViewController>();
        composer->setMailComposeDelegate(delegate);
        composer->setToRecipients(std::move(recipients));
        composer->setSubject("Über die App");
        composer->setMessageBody("Hallo", false);
        root->presentViewController(composer, false);
        EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return delegate->result.has_value(); }, 5));
        return composer;
    }

    std::string savedPath;
    std::filesystem::path folder;
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<RecordingMailDelegate> delegate = std::make_shared<RecordingMailDelegate>();
};

TEST_F(MailComposeTest, CanSendMailOnlyWithXdgEmailOnThePath) {
    setenv("PATH", folder.c_str(), 1);
    EXPECT_FALSE(ui::MailComposeViewController::canSendMail());
    installFakeMailProgram(0);
    EXPECT_TRUE(ui::MailComposeViewController::canSendMail());
    // The current folder (an empty PATH entry) is never searched.
    const auto savedFolder = std::filesystem::current_path();
    // The fake program sits in the current folder, so a search that honoured the empty entry
    // before the colon would find it.
    std::filesystem::current_path(folder);
    setenv("PATH", ":/nonexistent", 1);
    EXPECT_FALSE(ui::MailComposeViewController::canSendMail());
    // The working directory belongs to the whole process, and TearDown removes the folder it
    // points at, so it is put back first.
    std::filesystem::current_path(savedFolder);
}

TEST_F(MailComposeTest, PresentingHandsTheMailToXdgEmailAndReportsSent) {
    installFakeMailProgram(0);
    auto composer = composeAndPresent({"support@example.org", "second@example.org"});
    ASSERT_TRUE(delegate->result);
    EXPECT_EQ(*delegate->result, ui::MailComposeResult::Sent);
    EXPECT_FALSE(delegate->error);
    // Recipients follow the options as bare arguments, which is why one that begins with dashes
    // could be taken for an option.
    EXPECT_THAT(recordedArguments(), ElementsAre("--subject", "Über die App", "--body", "Hallo",
                                                 "support@example.org", "second@example.org"));
}

TEST_F(MailComposeTest, FailuresReportFailedWithAnError) {
    struct Case {
        const char* name;
        // No value means no program is installed. The last case installs one that would succeed,
        // so its failure can only come from the recipient check.
        std::optional<int> status;
        std::vector<std::string> recipients;
        std::string description;
    };
    const Case cases[] = {
        {"program fails", 3, {"a@example.org"}, "xdg-email ended with status 3"},
        {"no program", std::nullopt, {"a@example.org"}, "xdg-email is not on the PATH"},
        {"option as recipient", 0, {"--attach", "/etc/passwd"}, "\"--attach\" is not a mail address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the script and the arguments of the case before. PATH is set here as well because
        // the case without a program does not call installFakeMailProgram().
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("PATH", folder.c_str(), 1);
        if (c.status)
            installFakeMailProgram(*c.status);
        // A reused delegate would still hold the former result, and the wait would end at once.
        delegate = std::make_shared<RecordingMailDelegate>();
        auto composer = composeAndPresent(c.recipients);
        ASSERT_TRUE(delegate->result);
        EXPECT_EQ(*delegate->result, ui::MailComposeResult::Failed);
        ASSERT_TRUE(delegate->error);
        EXPECT_EQ(delegate->error->domain(), ui::kMailComposeErrorDomain);
        EXPECT_EQ(delegate->error->localizedDescription(), c.description);
        // A controller presents one other at a time, so the composer has to go before the next
        // case presents its own.
        root->dismissViewControllerAnimated(false);
    }
    // Each case starts with an emptied folder, so this looks only at what the last one, with the
    // option as recipient, left behind.
    EXPECT_TRUE(recordedArguments().empty()) << "an option among the recipients never reaches the program";
}

} // namespace
