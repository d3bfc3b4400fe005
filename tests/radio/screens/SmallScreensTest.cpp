/*
 * Checks the settings, about and pop-up menu screens by taking each scene from the main storyboard
 * and calling the handlers its controls would call. The settings test only loads the view and
 * follows the switch into the user defaults and back. The about and menu tests launch the app
 * first, since they present their screen over the station list and expect it to go away again.
 * ScopedPath redirects PATH to decide whether a mail program can be found.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "radio/screens/AboutViewController.h"
#include "radio/screens/PopUpMenuViewController.h"
#include "radio/screens/SettingsViewController.h"
#include "tests/radio/screens/ScreensTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;

// Returns null when the storyboard is missing or the scene is not a T. Each call makes a new
// controller, whose view is not loaded until view() or a presentation asks for it.
template <typename T> std::shared_ptr<T> sceneFromStoryboard(const std::string& identifier) {
    auto storyboard = ui::Storyboard::storyboardWithName("Main");
    if (!storyboard)
        return nullptr;
    return std::dynamic_pointer_cast<T>(storyboard->instantiateViewControllerWithIdentifier(identifier));
}

/// PATH pointed at a folder of our own for one test.
class ScopedPath {
public:
    // The folder replaces the whole of PATH, so only programs placed in it can be found by name.
    // An unset PATH is remembered as an empty string.
    explicit ScopedPath(const std::string& folder)
        : previous_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::filesystem::create_directories(folder);
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", previous_.c_str(), 1); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string previous_;
};

// Looks only at direct children of the key window and returns the first visible alert; null means
// there is no window or no alert on show.
std::shared_ptr<ui::AlertView> shownAlert() {
    auto window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    for (const auto& view : window->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view); alert && alert->isVisible())
            return alert;
    }
    return nullptr;
}

TEST(Settings, AutoPlayIsStoredOnEveryChangeAndShownAgain) {
    auto& defaults = foundation::UserDefaults::standardUserDefaults();
    // The defaults are shared by the whole process, so the key is cleared here and again at the
    // end to keep tests independent.
    defaults.removeObjectForKey(kAutoPlayDefaultsKey);

    // Opening the screen the first time stores nothing and keeps the storyboard's state.
    auto settings = sceneFromStoryboard<SettingsViewController>("Settings");
    ASSERT_TRUE(settings);
    settings->view();
    auto toggle = settings->autoPlaySwitch.lock();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(defaults.objectForKey(kAutoPlayDefaultsKey));

    toggle->toggleFromInput();
    EXPECT_TRUE(defaults.boolForKey(kAutoPlayDefaultsKey));
    // Written through to the file under the configuration folder.
    EXPECT_EQ(defaults.path(), std::string(std::getenv("XDG_CONFIG_HOME")) + "/zemo-wave/defaults.json");
    // A second object on the same path has to read the file, so the shared object's memory alone
    // cannot make this pass.
    EXPECT_TRUE(foundation::UserDefaults(defaults.path()).boolForKey(kAutoPlayDefaultsKey));

    auto reopened = sceneFromStoryboard<SettingsViewController>("Settings");
    reopened->view();
    // The storyboard's own state is off, so an on switch in a fresh scene can only come from the
    // stored value.
    EXPECT_TRUE(reopened->autoPlaySwitch.lock()->isOn());

    reopened->autoPlaySwitch.lock()->toggleFromInput();
    EXPECT_FALSE(defaults.boolForKey(kAutoPlayDefaultsKey));
    auto again = sceneFromStoryboard<SettingsViewController>("Settings");
    again->view();
    EXPECT_FALSE(again->autoPlaySwitch.lock()->isOn());
    defaults.removeObjectForKey(kAutoPlayDefaultsKey);
}

TEST(About, WithoutAMailProgramItShowsTheAlertAndNoComposer) {
    auto app = screens_test::launch();
    ScopedPath path(screens_test::scratchDirectory() + "/no-mail");
    auto about = sceneFromStoryboard<AboutViewController>("About");
    ASSERT_TRUE(about);
    app.stations->presentViewController(about, false);
    ASSERT_TRUE(screens_test::runUntil([&] { return app.stations->presentedViewController() == about; }));

    EXPECT_FALSE(about->canSendMail());
    about->emailButtonDidTouch(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Email konnte nicht gesendet werden.");
    EXPECT_EQ(alert->message(), "Bitte überprüfe deine Email-Konfiguration und versuche es erneut.");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    // Both sides are compared as the delegate interface, since a controller and one of its bases
    // can have different addresses.
    EXPECT_EQ(alert->delegate(), std::dynamic_pointer_cast<ui::AlertViewDelegate>(about));
    EXPECT_FALSE(about->presentedViewController());

    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_FALSE(shownAlert());
    about->btnBack(nullptr);
    EXPECT_TRUE(screens_test::runUntil([&] { return !app.stations->presentedViewController(); }));
}

TEST(About, TheMailGoesToTheMailProgramAndTheComposerCloses) {
    auto app = screens_test::launch();
    const std::string folder = screens_test::scratchDirectory() + "/mail";
    ScopedPath path(folder);
    const std::string record = folder + "/arguments";
    {
        // The inner block closes the script before it is used: the text is flushed, and Linux
        // refuses to execute a file still open for writing.
        std::ofstream script(folder + "/xdg-email");
        // Writes one argument per line. With PATH cut down to one folder, the script can rely only
        // on the absolute /bin/sh and on what the shell has built in.
        script << "#!/bin/sh\nfor argument in \"$@\"; do echo \"$argument\"; done > '" << record << "'\n";
    }
    ::chmod((folder + "/xdg-email").c_str(), 0755);

    auto about = sceneFromStoryboard<AboutViewController>("About");
    ASSERT_TRUE(about);
    app.stations->presentViewController(about, false);
    ASSERT_TRUE(screens_test::runUntil([&] { return app.stations->presentedViewController() == about; }));

    auto composer = about->configureMailComposeViewController({"a@example.org"}, "Subject", "Body");
    EXPECT_THAT(composer->toRecipients(), ElementsAre("a@example.org"));
    EXPECT_EQ(composer->subject(), "Subject");
    EXPECT_EQ(composer->messageBody(), "Body");
    EXPECT_FALSE(composer->isBodyHTML());
    EXPECT_EQ(composer->mailComposeDelegate(),
              std::dynamic_pointer_cast<ui::MailComposeViewControllerDelegate>(about));

    ASSERT_TRUE(about->canSendMail());
    about->emailButtonDidTouch(nullptr);
    auto shown = std::dynamic_pointer_cast<ui::MailComposeViewController>(about->presentedViewController());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->subject(), "Über die ZEMO Wave iOS App");
    EXPECT_EQ(shown->messageBody(), "");
    // Handed over, the composer dismisses itself through the about screen's delegate call.
    EXPECT_TRUE(screens_test::runUntil([&] { return !about->presentedViewController(); }, 10));
    EXPECT_FALSE(shownAlert());
    // Checked without a further wait, so the composer may close only after the program has run.
    ASSERT_TRUE(std::filesystem::exists(record));
    std::ifstream arguments(record);
    std::string text((std::istreambuf_iterator<char>(arguments)), std::istreambuf_iterator<char>());
    // The newline in the searched text means the subject must end its argument; anything in front
    // of it is left open.
    EXPECT_NE(text.find("Über die ZEMO Wave iOS App\n"), std::string::npos) << text;

    about->btnBack(nullptr);
    EXPECT_TRUE(screens_test::runUntil([&] { return !app.stations->presentedViewController(); }));
}

TEST(PopUpMenu, ShowsTheVersionAsStoredAndBothButtonsClose) {
    auto app = screens_test::launch();
    for (const char* selector : {"closeButtonPressed:", "btnChannels:"}) {
        SCOPED_TRACE(selector);
        auto menu = sceneFromStoryboard<PopUpMenuViewController>("PopUpMenu");
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
        app.stations->presentViewController(menu, false);
        ASSERT_TRUE(screens_test::runUntil([&] { return app.stations->presentedViewController() == menu; }));
        EXPECT_EQ(menu->versionLabel.lock()->text(), "1.0");
        EXPECT_TRUE(menu->popupView.lock());
        EXPECT_TRUE(menu->backgroundView.lock());
        // Goes through the class registry by selector name, so the test covers the registered
        // action and not just the C++ method behind it.
        ASSERT_EQ(foundation::ClassRegistry::shared().perform(*menu, selector, nullptr), nullptr);
        EXPECT_TRUE(screens_test::runUntil([&] { return !app.stations->presentedViewController(); }));
        // Lets the dismissal animation run out before the next round presents on the same station
        // list.
        dispatch::RunLoop::main().runFor(ui::ViewController::kPresentationDuration + 0.1);
    }
}

} // namespace
