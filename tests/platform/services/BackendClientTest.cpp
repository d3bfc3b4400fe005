/*
 * Drives the client against real folders and reads the results back as text, so the tests pin the
 * stored files as well as the calls. Tests that need a client build it over a path they choose,
 * and when two clients follow each other, the folder alone carries state from the first to the
 * second. Environment variables that steer the path choice and push delivery are overridden by
 * scoped objects for part of a test. Pushes are checked both as parsed alert texts and as what
 * reaches stdout or a substitute notify-send script.
 */
#include "platform/services/BackendClient.h"

#include "ServicesTestSupport.h"
#include "platform/foundation/Number.h"
#include "platform/services/LocalFiles.h"
#include "platform/services/PushPresenter.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using servicestest::contentsOf;
using servicestest::makeTemporaryDirectory;
using test_support::ScopedEnvironment;

namespace {

// A final newline adds no extra entry, so the size of the result equals the number of
// newline-ended records. A file that cannot be opened gives no lines.
std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream text(contentsOf(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Turns the callback of a background save into a blocking call. The calling thread turns no run
// loop while it waits, so the callback has to arrive without help from the main queue.
bool saveAndWait(services::Installation& installation) {
    std::promise<bool> saved;
    installation.saveInBackground([&saved](bool ok) { saved.set_value(ok); });
    // Asking for the future after the save has started loses nothing: the promise keeps a value
    // that was set earlier.
    auto result = saved.get_future();
    // Running out of time only records a failure. The get() below still blocks until the callback
    // has set a value, which matters because the callback refers to a promise on this stack frame.
    EXPECT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return result.get();
}

// The alert is a general object, so a test can pass a string, a dictionary or a number in the same
// place.
foundation::Dictionary pushPayload(foundation::Object alert) {
    return {{"aps", foundation::Dictionary{{"alert", std::move(alert)},
                                           {"badge", foundation::Number::withInt(3)},
                                           {"sound", "default"}}}};
}

TEST(BackendClientTest, DefaultDatastoreFollowsTheDataHome) {
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/tmp/data-home");
        EXPECT_EQ(services::BackendClient::defaultDatastorePath(), "/tmp/data-home/zemo-wave/backend");
    }
    // A fixed HOME gives the fallback path a known value on each machine.
    ScopedEnvironment home("HOME", "/home/listener");
    // An XDG_DATA_HOME that is unset or relative is ignored, and the path is built from HOME
    // instead.
    for (std::optional<std::string> unusable : {std::optional<std::string>(), std::optional<std::string>(""),
                                                std::optional<std::string>("relative/path")}) {
        ScopedEnvironment data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(services::BackendClient::defaultDatastorePath(),
                  "/home/listener/.local/share/zemo-wave/backend");
    }
}

TEST(BackendClientTest, AppOpenedEventsAreAppendedToTheLocalDatastore) {
    // Neither of the two last folders exists yet, so enabling the datastore has to create the
    // parent as well.
    std::string datastore = makeTemporaryDirectory() + "/nested/backend";
    services::BackendClient client(datastore);
    client.enableLocalDatastore();
    client.setApplicationId("application", "secret-client-key");
    EXPECT_TRUE(client.isConfigured());

    struct stat info {};
    ASSERT_EQ(stat(datastore.c_str(), &info), 0);
    // The mask drops the file-type bits. What is left must be 0700: read, write and enter for the
    // owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // One event without launch options and two that stem from a push, once wrapped in launch
    // options and once as a bare payload. This order gives the false, true, true expected below.
    client.analytics().trackAppOpenedWithLaunchOptions(std::nullopt);
    client.analytics().trackAppOpenedWithLaunchOptions(
        foundation::Dictionary{{"UIApplicationLaunchOptionsRemoteNotificationKey", pushPayload("hello")}});
    client.analytics().trackAppOpenedWithRemoteNotificationPayload(pushPayload("hello"));

    auto lines = linesOf(client.eventsPath());
    // The loop uses the line number as an index into the three flags, so a different count has to
    // end the test here.
    ASSERT_EQ(lines.size(), 3u);
    const bool fromPush[] = {false, true, true};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("\"event\":\"AppOpened\""), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(fromPush[i] ? "\"openedFromPush\":true" : "\"openedFromPush\":false"),
                  std::string::npos)
            << lines[i];
    }
    // The events file may hold the event but not the client key that was handed to
    // setApplicationId.
    EXPECT_EQ(contentsOf(client.eventsPath()).find("secret-client-key"), std::string::npos);
}

TEST(BackendClientTest, WithoutTheLocalDatastoreNothingIsWritten) {
    std::string datastore = makeTemporaryDirectory() + "/backend";
    services::BackendClient client(datastore);
    client.setApplicationId("application", "key");
    client.analytics().trackAppOpenedWithLaunchOptions(std::nullopt);
    auto installation = client.currentInstallation();
    installation->setDeviceTokenFromData({1, 2});
    // The save still calls back when there is no datastore, and reports false. Without that call
    // the helper would block.
    EXPECT_FALSE(saveAndWait(*installation));
    struct stat info {};
    // A failing stat shows that neither the event, the token nor the save created the folder.
    EXPECT_NE(stat(datastore.c_str(), &info), 0);
}

TEST(BackendClientTest, TheInstallationKeepsItsTokenAcrossRuns) {
    std::string datastore = makeTemporaryDirectory() + "/backend";
    std::string installationId;
    {
        // This client ends with the block, so the second one can learn the id and the token only
        // from the folder.
        services::BackendClient client(datastore);
        client.enableLocalDatastore();
        client.setApplicationId("application", "key");
        auto installation = client.currentInstallation();
        // Both calls return the same object, so a token set through one pointer is seen through
        // the other.
        EXPECT_EQ(installation, client.currentInstallation());
        installationId = installation->installationId();
        EXPECT_EQ(installationId.size(), 32u);
        // Each byte becomes two lower-case hex digits with its leading zero kept: 0x00 gives 00
        // and 0x1f gives 1f, so four bytes make eight digits.
        installation->setDeviceTokenFromData({0x00, 0x1f, 0xab, 0xff});
        EXPECT_EQ(installation->deviceToken(), "001fabff");
        EXPECT_TRUE(saveAndWait(*installation));
    }
    // No application id is set this time: reading the stored record does not depend on it.
    services::BackendClient again(datastore);
    again.enableLocalDatastore();
    auto installation = again.currentInstallation();
    EXPECT_EQ(installation->installationId(), installationId);
    EXPECT_EQ(installation->deviceToken(), "001fabff");
}

TEST(BackendClientTest, ACorruptInstallationFileStartsAFreshRecord) {
    std::string datastore = makeTemporaryDirectory();
    // Among the cases are JSON that breaks off, an array where a map is expected, and an id that
    // is a number. Each must lead to a new 32-character id instead of an error.
    for (const char* stored : {"", "{\"installationId\": 5", "[1, 2]", "{\"installationId\": 7}"}) {
        // Replacing the file in each pass keeps whatever the previous client left there out of the
        // next case.
        ASSERT_TRUE(services::writeFileAtomically(datastore + "/installation.json", stored));
        services::BackendClient client(datastore);
        client.enableLocalDatastore();
        auto installation = client.currentInstallation();
        EXPECT_EQ(installation->installationId().size(), 32u) << stored;
        EXPECT_EQ(installation->deviceToken(), "") << stored;
    }
}

TEST(BackendClientTest, AlertTextsOfPushPayloads) {
    // Title and body are either both set or both absent. Absent means that the payload yields no
    // alert.
    struct Case {
        foundation::Dictionary payload;
        std::optional<std::string> title;
        std::optional<std::string> body;
    };
    // A plain string becomes the body, while a dictionary can fill both texts. A numeric alert, or
    // an aps entry that is no map, yields no alert.
    const Case cases[] = {
        {pushPayload("New station"), "", "New station"},
        {pushPayload(foundation::Dictionary{{"title", "Hi"}, {"body", "There"}}), "Hi", "There"},
        {pushPayload(foundation::Dictionary{{"body", "Only body"}}), "", "Only body"},
        {pushPayload(""), std::nullopt, std::nullopt},
        {pushPayload(foundation::Number::withInt(1)), std::nullopt, std::nullopt},
        {{{"aps", "not a map"}}, std::nullopt, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto alert = services::pushAlertFromPayload(c.payload);
        // Stopping on a mismatch protects the lines below, which dereference the expected title
        // and body.
        ASSERT_EQ(alert.has_value(), c.title.has_value());
        if (alert) {
            EXPECT_EQ(alert->title, *c.title);
            EXPECT_EQ(alert->body, *c.body);
        }
    }
}

TEST(BackendClientTest, PushWithoutASessionBusBecomesAConsoleLine) {
    // A session bus can be found by its address or by a socket in the runtime folder, so both
    // routes are closed: the variable is unset and the folder is new.
    ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", makeTemporaryDirectory());
    services::BackendClient client(makeTemporaryDirectory());

    ::testing::internal::CaptureStdout();
    // The escape character and the line break each come out as one space, hence the two spaces
    // before "[2J" in the expected line. The push stays on a single line and sends no control
    // sequence to the terminal.
    client.handlePush(pushPayload("Tonight: \x1b[2Jlive\nset"));
    client.handlePush(pushPayload(""));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Push notification: Tonight:  [2Jlive set\n");
}

TEST(BackendClientTest, PushOnASessionBusGoesToNotifySend) {
    std::string tools = makeTemporaryDirectory();
    std::string received = tools + "/received";
    {
        // The script writes its arguments one per line to a temporary name and then renames the
        // file, so the polling loop sees either no file or the whole list. The block closes the
        // stream before the script is run.
        std::ofstream script(tools + "/notify-send");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << received
               << ".tmp' && mv '" << received << ".tmp' '" << received << "'\n";
    }
    chmod((tools + "/notify-send").c_str(), 0755);
    // The substitute comes first in the search order. The system folders stay in the path because
    // the script calls mv.
    ScopedEnvironment path("PATH", tools + ":/usr/bin:/bin");
    // Nothing has to listen at this address, since the script never connects to it.
    ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    services::BackendClient client(makeTemporaryDirectory());

    ::testing::internal::CaptureStdout();
    // Both texts look like command-line options. The "--" expected in front of them makes
    // notify-send take them as plain text.
    client.handlePush(pushPayload(foundation::Dictionary{{"title", "-x"}, {"body", "--help"}}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    std::string text;
    // The script runs as its own process and may finish after handlePush returns. 500 tries of 10
    // ms allow it about five seconds.
    for (int attempt = 0; attempt < 500 && text.empty(); ++attempt) {
        text = contentsOf(received);
        if (text.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(text, "--app-name=ZEMO Wave\n--\n-x\n--help\n");
}

} // namespace
