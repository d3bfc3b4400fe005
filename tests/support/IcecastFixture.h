#pragma once

#include "tests/support/SpawnedProcess.h"

#include <optional>
#include <string>
#include <string_view>

namespace media_test {

/// An icecast2 server on a free loopback port with ffmpeg as its source (a 440 Hz tone as MP3 on
/// /stream.mp3). Everything lives in a temporary folder and goes with the fixture.
class IcecastFixture {
public:
    /// The first of icecast2 and ffmpeg that is not installed; none when both are.
    static std::optional<std::string> missingProgram();

    IcecastFixture() = default;
    IcecastFixture(const IcecastFixture&) = delete;
    IcecastFixture& operator=(const IcecastFixture&) = delete;
    ~IcecastFixture();

    /// Starts both and waits until the mount serves audio; false and *error (with the logs) otherwise.
    bool start(std::string* error);
    void stop();

    int port() const { return port_; }
    std::string streamURL() const;

    /// Sets the stream title through icecast's admin metadata request. `song` is sent byte for byte;
    /// `charset` (such as "ISO-8859-1") tells icecast its encoding.
    bool setSong(std::string_view song, std::optional<std::string> charset, std::string* error);

private:
    bool startOnce(std::string* error);
    bool waitForMount(double timeoutSeconds);
    std::string logs() const;

    std::string folder_;
    std::string sourcePassword_;
    std::string adminPassword_;
    int port_ = -1;
    std::optional<SpawnedProcess> icecast_;
    std::optional<SpawnedProcess> ffmpeg_;
};

/// One HTTP/1.0 GET to 127.0.0.1: the status code (0 when there was no answer) and the whole response.
struct LoopbackResponse {
    int status = 0;
    std::string text;
};
LoopbackResponse loopbackGet(int port, const std::string& target, const std::string& extraHeaders,
                             double timeoutSeconds, std::size_t maxBytes = 64 * 1024);

} // namespace media_test
