/*
 * Answers the app's web requests from one HTTPS server: a JSON catalogue, logos, lookups in two
 * formats and the covers those answers name. The constructor ties routes to handlers, which
 * httplib runs on its own threads while the test's thread reads counters and sets gates, so state
 * both sides change lies behind mutex_. A lookup's number is its place in lookups_, and it travels
 * through the cover address in the answer to the picture served there. Each lookup passes two
 * waits before it is answered and counted. The station list is read without the lock, so it must
 * be complete before start().
 */
#include "tests/e2e/LoopbackWebServices.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace e2e {
namespace {

// When this passes, the lookup is answered anyway: a gate set too high delays an answer but does
// not lose it.
constexpr auto kLookupHoldLimit = std::chrono::seconds(5);
// Longer than the ten seconds the tests' waits take by default. A lookup never released is still
// answered after this.
constexpr auto kHeldLookupLimit = std::chrono::seconds(20);

/// A solid `width` × `height` picture with a differently coloured first row, so a mix-up of size or
/// orientation shows.
graphics::ImagePtr picture(int width, int height, std::uint32_t colour, std::uint32_t firstRow) {
    // The product is formed in int before the cast; the largest picture here, 16384 × 2048, gives
    // 33,554,432 pixels, which fits.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
    std::fill_n(pixels.begin(), width, firstRow);
    return graphics::Image::withPixels(width, height, std::move(pixels));
}

std::string png(const graphics::ImagePtr& image) {
    // Built from a range, the string keeps the zero bytes a PNG contains.
    const std::vector<std::uint8_t> bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

/// `text` as a JSON string literal.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += {'\\', c};
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A missing parameter gives an empty string, so the answer then carries "" for it.
std::string parameter(const httplib::Params& parameters, const std::string& name) {
    const auto found = parameters.find(name);
    return found == parameters.end() ? std::string() : found->second;
}

} // namespace

LoopbackWebServices::LoopbackWebServices(std::string streamURL)
    : streamURL_(std::move(streamURL)), logo_(picture(5, 5, 0xFF2040C0, 0xFFFFFFFF)) {
    server_.get("/api/stations",
                [this](const httplib::Request&, httplib::Response& response) { serveCatalogue(response); });
    // Routes are regular expressions, hence the escaped dot. Only this logo counts towards the
    // gate; the broken station's is the same picture, uncounted.
    server_.get("/logo/test-radio\\.png",
                [this](const httplib::Request&, httplib::Response& response) { serveLogo(response, true); });
    server_.get("/logo/broken-radio\\.png",
                [this](const httplib::Request&, httplib::Response& response) { serveLogo(response, false); });
    // Both services share one handler and so one numbering, whichever the app asks.
    server_.get("/2.0/", [this](const httplib::Request& request, httplib::Response& response) {
        serveLookup("metadata", request, response);
    });
    server_.get("/search", [this](const httplib::Request& request, httplib::Response& response) {
        serveLookup("store", request, response);
    });
    // The first group is the lookup's number, the second the one size each service has served:
    // 300x300 for metadata, 100x100 for the store. An address such as /art/2/cover-small.png
    // matches no route.
    server_.get("/art/([0-9]+)/cover-(300x300|100x100)\\.png",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const int lookup = std::stoi(request.matches[1]);
                    response.set_content(
                        lookup == hugeArtLookup() ? png(hugeAlbumArt()) : png(albumArt(lookup)), "image/png");
                });
}

graphics::ImagePtr LoopbackWebServices::albumArt(int lookup) {
    // The number colours the low byte: lookup 2 gives 0xFFC03002. Numbers 256 apart share a
    // picture.
    const auto shade = static_cast<std::uint32_t>(lookup % 256);
    return picture(6, 4, 0xFFC03000 | shade, 0xFF20A040);
}

void LoopbackWebServices::addStation(std::string name, std::string streamURL) {
    extraStations_.emplace_back(std::move(name), std::move(streamURL));
}

graphics::ImagePtr LoopbackWebServices::hugeAlbumArt() {
    // Built once, at the first call from whichever thread; C++ makes other callers wait for it.
    static const graphics::ImagePtr huge = picture(16384, 2048, 0xFF3060C0, 0xFFC06030);
    return huge;
}

void LoopbackWebServices::serveHugeArtFor(int lookup) {
    // Read when the cover is requested, not when the lookup is answered. The initial 0 matches no
    // lookup, as numbers start at 1.
    std::lock_guard lock(mutex_);
    hugeArtLookup_ = lookup;
}

int LoopbackWebServices::hugeArtLookup() const {
    std::lock_guard lock(mutex_);
    return hugeArtLookup_;
}

bool LoopbackWebServices::start(int port, std::string* error) {
    return server_.start(error, port);
}

std::vector<Lookup> LoopbackWebServices::lookups() const {
    std::lock_guard lock(mutex_);
    return lookups_;
}

int LoopbackWebServices::testRadioLogoRequests() const {
    std::lock_guard lock(mutex_);
    return testRadioLogoRequests_;
}

void LoopbackWebServices::holdLookupsUntilLogoRequests(int count) {
    // The count is a total since construction, so callers add to testRadioLogoRequests(). Nobody
    // is woken here: a lookup already waiting looks again at the next notification or its time
    // limit.
    std::lock_guard lock(mutex_);
    lookupGate_ = count;
}

void LoopbackWebServices::holdLookup(int number) {
    std::lock_guard lock(mutex_);
    heldLookups_.insert(number);
}

void LoopbackWebServices::releaseLookup(int number) {
    {
        std::lock_guard lock(mutex_);
        heldLookups_.erase(number);
    }
    // Waiters on this one condition variable wait for different things, so all are woken and each
    // checks its own.
    logoArrived_.notify_all();
}

int LoopbackWebServices::answeredLookups() const {
    std::lock_guard lock(mutex_);
    return answeredLookups_;
}

void LoopbackWebServices::serveCatalogue(httplib::Response& response) const {
    const std::string station =
        R"({"name": )" + quoted(kTestRadio) + R"(, "streamURL": )" + quoted(streamURL_) +
        R"(, "imageURL": )" + quoted(server_.url("/logo/test-radio.png")) + R"(, "desc": "A test tone")" +
        R"(, "longDesc": "A sine tone at 440 Hz, streamed from this machine.", "url": )" +
        quoted(server_.url("/")) + "}";
    const std::string broken = R"({"name": )" + quoted(kBrokenRadio) +
                               R"(, "streamURL": "no address at all", "imageURL": )" +
                               quoted(server_.url("/logo/broken-radio.png")) +
                               R"(, "desc": "Nothing to hear", "longDesc": "", "url": ""})";
    std::string more;
    // Each entry brings its own leading comma, so an empty list leaves the JSON valid.
    for (const auto& [name, streamURL] : extraStations_)
        more += R"(, {"name": )" + quoted(name) + R"(, "streamURL": )" + quoted(streamURL) +
                R"(, "imageURL": "", "desc": "On this machine", "longDesc": "", "url": ""})";
    response.set_content(R"({"station": [)" + station + ", " + broken + more + "]}", "application/json");
}

void LoopbackWebServices::serveLogo(httplib::Response& response, bool testRadio) {
    response.set_content(png(logo_), "image/png");
    if (!testRadio)
        return;
    {
        std::lock_guard lock(mutex_);
        ++testRadioLogoRequests_;
    }
    logoArrived_.notify_all();
}

void LoopbackWebServices::serveLookup(const std::string& service, const httplib::Request& request,
                                      httplib::Response& response) {
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        lookups_.push_back({service, request.target});
        // Taken under the lock that guards the push, so two lookups arriving together get
        // different numbers.
        number = static_cast<int>(lookups_.size());
    }
    waitForLogoRequests();
    {
        std::unique_lock lock(mutex_);
        // The mutex is free during the wait, which lets releaseLookup in.
        logoArrived_.wait_for(lock, kHeldLookupLimit, [&] { return !heldLookups_.contains(number); });
    }
    if (service == "metadata")
        response.set_content(metadataServiceResponse(request.params, number), "application/json");
    else
        response.set_content(storeSearchResponse(number), "text/javascript; charset=utf-8");
    // Counted once the body is set, before the client has it; tests must still give the app time
    // to act on it.
    std::lock_guard lock(mutex_);
    ++answeredLookups_;
}

// A track.getInfo answer: the album's images from small to large; only the largest is served.
std::string LoopbackWebServices::metadataServiceResponse(const httplib::Params& query, int lookup) const {
    const std::string art = "/art/" + std::to_string(lookup) + "/cover-";
    const std::string artist = quoted(parameter(query, "artist"));
    const std::string title = quoted(parameter(query, "track"));
    std::string images;
    for (const char* size : {"small", "medium", "large"}) {
        images +=
            R"({"#text": )" + quoted(server_.url(art + size + ".png")) + R"(, "size": ")" + size + R"("}, )";
    }
    // The sizes before it each end in a comma, so this entry must come last.
    images += R"({"#text": )" + quoted(server_.url(art + "300x300.png")) + R"(, "size": "extralarge"})";
    return R"({"track": {"name": )" + title + R"(, "mbid": "", "duration": "215000", "listeners": "1024", )" +
           R"("playcount": "4096", "artist": {"name": )" + artist + R"(, "mbid": ""}, )" +
           R"("album": {"artist": )" + artist + R"(, "title": "Loopback Sessions", "mbid": "", "image": [)" +
           images + R"(], "@attr": {"position": "3"}}, "toptags": {"tag": []}}})";
}

// A search answer with one song; its 30 and 60 pixel covers are not served.
std::string LoopbackWebServices::storeSearchResponse(int lookup) const {
    const std::string art = "/art/" + std::to_string(lookup) + "/cover-";
    return R"({"resultCount": 1, "results": [{"wrapperType": "track", "kind": "song", "artistId": 7, )"
           R"("collectionId": 8, "trackId": 9, "artistName": "Loopback Band", "trackName": "Loopback Song", )"
           R"("collectionName": "Loopback Sessions", "artworkUrl30": )" +
           quoted(server_.url(art + "30x30.png")) + R"(, "artworkUrl60": )" +
           quoted(server_.url(art + "60x60.png")) + R"(, "artworkUrl100": )" +
           quoted(server_.url(art + "100x100.png")) +
           R"(, "trackTimeMillis": 215000, "primaryGenreName": "Test"}]})";
}

void LoopbackWebServices::waitForLogoRequests() {
    std::unique_lock lock(mutex_);
    logoArrived_.wait_for(lock, kLookupHoldLimit, [&] { return testRadioLogoRequests_ >= lookupGate_; });
}

} // namespace e2e
