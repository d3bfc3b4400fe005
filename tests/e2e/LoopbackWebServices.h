#pragma once

#include "platform/graphics/Image.h"
#include "tests/support/HttpsTestServer.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace e2e {

/// What one album-art lookup asked for.
struct Lookup {
    /// "metadata" (track.getInfo) or "store" (search).
    std::string service;
    /// The request target as sent, query encoding included.
    std::string target;
};

/// The web side of the app on one HTTPS port: the station catalogue, the stations' logos, both album-art
/// services in their own response formats, and the album art they name. The catalogue holds "ZEMO Test
/// Radio" on `streamURL` and "Broken Radio", whose stream address is no address.
class LoopbackWebServices {
public:
    static constexpr const char* kTestRadio = "ZEMO Test Radio";
    static constexpr const char* kBrokenRadio = "Broken Radio";

    explicit LoopbackWebServices(std::string streamURL);

    /// A station after the two, in the catalogue: before start() only.
    void addStation(std::string name, std::string streamURL);
    std::size_t stationCount() const { return 2 + extraStations_.size(); }

    /// Binds 127.0.0.1:`port`; false and *error (naming a port taken by another program) otherwise.
    bool start(int port, std::string* error);
    void stop() { server_.stop(); }
    std::string caFile() const { return server_.caFile(); }

    /// The album art the lookup numbered `lookup` (from 1) names, each a picture of its own.
    static graphics::ImagePtr albumArt(int lookup);
    /// A 16384 × 2048 picture (a PNG of about 100 KB), served instead for the lookup serveHugeArtFor names.
    static graphics::ImagePtr hugeAlbumArt();
    void serveHugeArtFor(int lookup);
    /// What every logo address serves.
    const graphics::ImagePtr& logo() const { return logo_; }

    std::vector<Lookup> lookups() const;
    int testRadioLogoRequests() const;
    /// Lookups wait (a few seconds at most) until the test radio's logo has been asked for this often. A
    /// new song makes the app fetch the station's logo and look the art up at once; holding the lookup
    /// back makes the art arrive last, as it does against the real services, which answer far slower than
    /// a logo host.
    void holdLookupsUntilLogoRequests(int count);
    /// The lookup numbered `number` (from 1) is answered only after releaseLookup(number), so answers can
    /// come in another order than the questions.
    void holdLookup(int number);
    void releaseLookup(int number);
    /// How many lookups have been answered.
    int answeredLookups() const;

private:
    void serveCatalogue(httplib::Response& response) const;
    void serveLogo(httplib::Response& response, bool testRadio);
    void serveLookup(const std::string& service, const httplib::Request& request,
                     httplib::Response& response);
    std::string metadataServiceResponse(const httplib::Params& query, int lookup) const;
    std::string storeSearchResponse(int lookup) const;
    void waitForLogoRequests();
    int hugeArtLookup() const;

    std::string streamURL_;
    std::vector<std::pair<std::string, std::string>> extraStations_;
    graphics::ImagePtr logo_;
    test_support::HttpsTestServer server_;
    mutable std::mutex mutex_;
    std::condition_variable logoArrived_;
    std::vector<Lookup> lookups_;
    int testRadioLogoRequests_ = 0;
    int lookupGate_ = 0;
    std::set<int> heldLookups_;
    int answeredLookups_ = 0;
    int hugeArtLookup_ = 0;
};

} // namespace e2e
