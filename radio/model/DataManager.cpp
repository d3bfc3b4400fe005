/*
 * Fetches bytes from the bundled catalogue file or over HTTP and hands them to a closure. Settings
 * sit behind one mutex and are copied out, so no lock is held during file or network work. A
 * catalogue request picks its source from those settings on a global queue, then goes either to
 * the file reader or to the shared request routine, which document fetches use as well. The
 * success closures hear only of good results; failures end in this code.
 */
#include "radio/model/DataManager.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/URLSession.h"
#include "platform/ui/application/Application.h"
#include "radio/model/DebugLog.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace {

// A local static is built on first use, and C++ guards that against concurrent callers, so the
// order of static initialisation across source files does not matter.
std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared object, so callers must hold settingsMutex for as long as
// they use it.
DataManagerSettings& currentSettings() {
    static DataManagerSettings settings;
    return settings;
}

// The whole file, or none with the reason. Read past the page cache, as the catalogue is read once.
std::optional<foundation::Data> readWholeFile(const std::string& path, std::string& reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The error number is turned into text before any other call can overwrite it; the read
        // failure below likewise does so before closing the file.
        reason = std::generic_category().message(errno);
        return std::nullopt;
    }
    foundation::Data data;
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte arrived, so trying again loses nothing.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            reason = std::generic_category().message(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0)
            break;
        // A read may return less than the buffer holds, so only the counted bytes are appended. A
        // file of 150,000 bytes could come as 65,536, 65,536 and 18,928, after which a count of 0
        // ends the loop.
        data.insert(data.end(), buffer, buffer + count);
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    // An empty file gives present but empty data, which callers can tell from a failed read.
    return data;
}

void hideNetworkActivityIndicator() {
    // Request completions run on the session's queue, while interface state belongs to the main
    // queue, hence the hop.
    dispatch::mainQueue()->async(
        [] { ui::Application::sharedApplication()->setNetworkActivityIndicatorVisible(false); });
}

} // namespace

DataManagerSettings DataManager::settings() {
    std::lock_guard lock(settingsMutex());
    return currentSettings();
}

DataManagerSettings DataManager::setSettings(DataManagerSettings settings) {
    std::lock_guard lock(settingsMutex());
    // After the swap the parameter holds the old settings, so a caller can pass the returned value
    // back to restore them.
    std::swap(currentSettings(), settings);
    return settings;
}

void DataManager::fetchStationList(SuccessClosure success) {
    dispatch::globalQueue(dispatch::Priority::Default)->async([success = std::move(success)] {
        // Read inside the block, so settings changed after the call but before the block runs
        // still count.
        DataManagerSettings current = settings();
        if (current.useBundledStationList) {
            readBundledStationList(success);
            return;
        }
        std::optional<foundation::URL> url = foundation::URL::withString(current.stationListURL);
        if (!url)
            return;
        // The error is ignored here because the request routine logs failures itself.
        performDataRequest(*url, [success](std::optional<foundation::Data> data, foundation::ErrorPtr) {
            if (data)
                success(std::move(*data));
        });
    });
}

void DataManager::readBundledStationList(SuccessClosure success) {
    dispatch::globalQueue(dispatch::Priority::Default)->async([success = std::move(success)] {
        std::optional<std::string> path =
            foundation::Bundle::mainBundle().pathForResource("stations", "json");
        // Stays as the reason when the lookup finds no path; otherwise readWholeFile overwrites it
        // on failure.
        std::string reason = "no such resource";
        std::optional<foundation::Data> data = path ? readWholeFile(*path, reason) : std::nullopt;
        if (!data) {
            radio::debugLog("Cannot read the bundled station list stations.json: " + reason);
            return;
        }
        success(std::move(*data));
    });
}

void DataManager::fetchDataFromURLString(const std::string& urlString, SuccessClosure success) {
    std::optional<foundation::URL> url = foundation::URL::withString(urlString);
    if (!url)
        return;
    performDataRequest(
        *url, [success = std::move(success)](std::optional<foundation::Data> data, foundation::ErrorPtr) {
            if (data)
                success(std::move(*data));
            else
                radio::debugLog("API TIMEOUT OR ERROR");
        });
}

void DataManager::performDataRequest(const foundation::URL& url, DataCompletion completion) {
    // One copy serves both time-outs, so a concurrent change cannot mix old and new values.
    DataManagerSettings current = settings();
    net::URLSessionConfiguration configuration = net::URLSessionConfiguration::defaultSessionConfiguration();
    configuration.allowsCellularAccess = true;
    configuration.timeoutIntervalForRequest = current.timeoutIntervalForRequest;
    configuration.timeoutIntervalForResource = current.timeoutIntervalForResource;
    configuration.HTTPMaximumConnectionsPerHost = 1;

    auto session = net::URLSession::sessionWithConfiguration(configuration);
    auto task = session->dataTaskWithURL(
        url, [completion = std::move(completion)](std::optional<foundation::Data> data,
                                                  std::shared_ptr<const net::HTTPURLResponse> response,
                                                  foundation::ErrorPtr error) {
            if (error) {
                completion(std::nullopt, error);
                radio::debugLog("API ERROR: " + error->localizedDescription());
                hideNetworkActivityIndicator();
                return;
            }
            if (!response)
                return;
            // Only 200 counts as success; even 204 goes down the error path. A 200 without a body
            // is reported as empty data, so that data or error is present, never neither. A 404
            // gives an error with code 404 in the loader's own domain.
            if (response->statusCode() == 200) {
                completion(data ? std::move(*data) : foundation::Data(), nullptr);
                return;
            }
            radio::debugLog("API: HTTP status code has unexpected value");
            completion(std::nullopt, foundation::Error::make(kDataManagerErrorDomain, response->statusCode(),
                                                             kHTTPStatusErrorDescription));
            hideNetworkActivityIndicator();
        });
    // Tasks are created suspended and do nothing until resumed. Invalidating afterwards lets this
    // task finish but accepts no new ones.
    task->resume();
    // The session is never reused; it goes once its one task has finished.
    session->finishTasksAndInvalidate();
}
