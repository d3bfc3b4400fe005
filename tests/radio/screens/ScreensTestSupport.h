#pragma once

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/TableView.h"
#include "radio/model/DataManager.h"
#include "radio/model/RadioStation.h"
#include "radio/screens/StationsViewController.h"
#include "tests/support/HttpsTestServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace screens_test {

/// The loopback server every test of this binary shares: "/api/stations/empty", "/api/stations/broken"
/// and "/logo/stall" (answers only when the server stops).
test_support::HttpsTestServer& server();
/// A stream address that takes connections and never answers: a station started on it stays opening for
/// the length of a test.
const std::string& silentStreamURL();
/// A folder of its own for this run.
const std::string& scratchDirectory();

/// Pumps the main run loop until `predicate` holds or `timeout` seconds pass.
bool runUntil(const std::function<bool()>& predicate, double timeout = 5);

DataManagerSettings bundledCatalogue();
/// The catalogue served by the loopback server at `path`.
DataManagerSettings catalogueAt(const std::string& path);
/// The stations of resources/stations.json, read in the test.
std::vector<RadioStationPtr> bundledStations();

/// The application as the launch shows it: the storyboard's first scene in the key window, its catalogue
/// handled.
struct LaunchedApp {
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<StationsViewController> stations;
    std::shared_ptr<ui::TableView> table;
};
LaunchedApp launch(const DataManagerSettings& settings = bundledCatalogue());

/// Waits until the navigation stack has `count` controllers and no transition runs.
bool waitForStackDepth(ui::NavigationController& navigation, std::size_t count);

} // namespace screens_test
