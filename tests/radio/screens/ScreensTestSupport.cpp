/*
 * Gives the screen tests one prepared process: a global test environment sets up a scratch folder,
 * environment variables and a loopback server before the first test, then stops the server and
 * deletes the folder after the last. The functions below it hand out that shared state. A test
 * passes catalogue settings to launch() and gets back the navigation controller, the station list
 * and its table once loading has ended. From there it drives the screens by pumping the main run
 * loop with runUntil() or waitForStackDepth().
 */
#include "tests/radio/screens/ScreensTestSupport.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/StoryboardLaunch.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/screens/RadioScreensClasses.h"

#include "json/JSON.h"
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>

namespace screens_test {

namespace {

class ScreensEnvironment : public testing::Environment {
public:
    // An ASSERT that fails leaves this method at once and skips the later steps: after a failed
    // mkdtemp() the scratch path stays empty, and after a failed start() the server slot stays
    // null.
    void SetUp() override {
        dispatch::RunLoop::main(); // this thread is the main thread
        // mkdtemp() replaces the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zemo-screens-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch() = pattern;
        ::setenv("XDG_CONFIG_HOME", (scratch() + "/config").c_str(), 1);
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        // The bundled catalogue names logos on the internet: send every transfer that is not for the
        // loopback server to a closed loopback port, so no test reaches outside the machine.
        ::setenv("https_proxy", "http://127.0.0.1:9", 1);
        ::setenv("HTTPS_PROXY", "http://127.0.0.1:9", 1);
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);

        auto* shared = new test_support::HttpsTestServer();
        shared->get("/api/stations/empty", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"station": []})", "application/json");
        });
        shared->get("/api/stations/broken", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("this is not a catalogue", "text/plain");
        });
        shared->get("/logo/stall", [shared](const httplib::Request&, httplib::Response& response) {
            shared->sleepUnlessStopping(30);
            response.status = 404;
        });
        const std::vector<std::uint8_t> logo = ui::imageNamed("albumArt")->pngData();
        shared->get("/logo/albumArt.png", [logo](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(logo.begin(), logo.end()), "image/png");
        });
        std::string error;
        ASSERT_TRUE(shared->start(&error)) << error;
        ::setenv("SSL_CERT_FILE", shared->caFile().c_str(), 1);
        serverSlot() = shared;

        registerRadioScreensClasses();
    }

    void TearDown() override {
        // Null when SetUp() stopped before the server was running.
        if (serverSlot())
            serverSlot()->stop();
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    }

    static std::string& scratch() {
        static std::string path;
        return path;
    }
    static test_support::HttpsTestServer*& serverSlot() {
        static test_support::HttpsTestServer* shared = nullptr;
        return shared;
    }
};

// Registered while globals are initialised, which is before main() can run the tests; GoogleTest
// owns the object and deletes it.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ScreensEnvironment);

} // namespace

// Dereferences the slot without a check: valid only after SetUp() has started the server, so not
// from a global's initialiser.
test_support::HttpsTestServer& server() {
    return *ScreensEnvironment::serverSlot();
}

const std::string& silentStreamURL() {
    static const std::string url = [] {
        // Connections wait in the backlog: nothing accepts them, so nothing is ever sent.
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 1024) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return std::string("http://127.0.0.1:9/stream");
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/stream";
    }();
    return url;
}

const std::string& scratchDirectory() {
    return ScreensEnvironment::scratch();
}

bool runUntil(const std::function<bool()>& predicate, double timeout) {
    return dispatch::RunLoop::main().runUntil(predicate, timeout);
}

DataManagerSettings bundledCatalogue() {
    DataManagerSettings settings;
    settings.useBundledStationList = true;
    return settings;
}

DataManagerSettings catalogueAt(const std::string& path) {
    DataManagerSettings settings;
    settings.useBundledStationList = false;
    settings.stationListURL = server().url(path);
    settings.timeoutIntervalForRequest = 5;
    return settings;
}

std::vector<RadioStationPtr> bundledStations() {
    std::ifstream file(std::string(ZEMO_RESOURCES_DIR) + "/stations.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<RadioStationPtr> stations;
    for (const json::JSON& element :
         json::JSON::initWithData(std::string_view(text)).subscriptPath("station").arrayValue())
        stations.push_back(RadioStation::stationFromJSON(element));
    return stations;
}

// Fills the members in order and returns early on a failure, leaving the rest null, so callers
// check the member they need. Failures are recorded with ADD_FAILURE and EXPECT because the ASSERT
// macros work only in functions returning void.
LaunchedApp launch(const DataManagerSettings& settings) {
    // Set first, because showing the scene starts the catalogue load that depends on these
    // settings.
    DataManager::setSettings(settings);
    auto application = ui::Application::sharedApplication();
    LaunchedApp app;
    if (foundation::ErrorPtr error = ui::showInitialStoryboardScene(*application)) {
        ADD_FAILURE() << error->localizedDescription();
        return app;
    }
    app.navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(ui::Window::keyWindow()->rootViewController());
    if (!app.navigation) {
        ADD_FAILURE() << "the first scene is not a navigation controller";
        return app;
    }
    app.stations = std::dynamic_pointer_cast<StationsViewController>(app.navigation->topViewController());
    if (!app.stations) {
        ADD_FAILURE() << "the navigation controller's root is not the station list";
        return app;
    }
    app.table = app.stations->tableView.lock();
    // The activity indicator is the sign that loading has ended: it is on while a load runs and
    // goes off with the completion.
    EXPECT_TRUE(runUntil([&] { return !application->isNetworkActivityIndicatorVisible(); }))
        << "the catalogue completion never ran";
    if (app.table)
        app.table->layoutIfNeeded();
    return app;
}

// The result speaks only of the stack's size. The extra run takes place even after a timeout, so a
// failed wait costs that time as well.
bool waitForStackDepth(ui::NavigationController& navigation, std::size_t count) {
    bool reached = runUntil([&] { return navigation.viewControllers().size() == count; });
    // Let a running slide finish so the appearance callbacks have run.
    dispatch::RunLoop::main().runFor(ui::NavigationController::kTransitionDuration + 0.1);
    return reached;
}

} // namespace screens_test
