#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace media_test {

/// A small HTTP server on a loopback port for the roads a radio stream takes: a live MP3 stream (a tone
/// made by ffmpeg, sent at its bit rate), a playlist naming it, a 404, an HTML page, and an address that
/// accepts the connection and never answers. It can go away (connections closed, port refused) and come
/// back on the same port, and hold the stream's data back while keeping the connection open.
class LoopbackStreamServer {
public:
    static constexpr const char* kStreamPath = "/stream.mp3";
    static constexpr const char* kPlaylistPath = "/stream.pls";
    static constexpr const char* kNotFoundPath = "/gone.mp3";
    static constexpr const char* kPagePath = "/page.html";
    static constexpr const char* kSilentPath = "/silent.mp3";

    LoopbackStreamServer() = default;
    LoopbackStreamServer(const LoopbackStreamServer&) = delete;
    LoopbackStreamServer& operator=(const LoopbackStreamServer&) = delete;
    ~LoopbackStreamServer();

    /// Makes the tone with ffmpeg and listens; false and *error otherwise.
    bool start(std::string* error);
    /// Closes every connection and stops listening: new connections are refused until comeBack().
    void goAway();
    /// Listens on the same port again; false and *error when it cannot.
    bool comeBack(std::string* error);
    /// While held, stream connections stay open but get no data.
    void holdData(bool held);

    int port() const { return port_; }
    bool isListening();
    std::string url(const std::string& path) const;
    /// Ten seconds of the tone, as MP3.
    const std::string& tone() const { return tone_; }
    /// How often the stream (not the playlist) was asked for.
    int streamRequests() const { return streamRequests_; }
    /// Stream connections open now.
    int openStreams() const { return openStreams_; }

private:
    bool listenOnPort(std::string* error);
    void acceptLoop(int listener);
    void serve(int connection);
    void serveStream(int connection);
    bool waitUnlessClosing(double seconds);
    void closeAll();

    std::string folder_;
    std::string tone_;
    std::atomic<int> port_{0}; // read by the serving threads, set again by comeBack
    std::atomic<int> streamRequests_{0};
    std::atomic<int> openStreams_{0};
    std::atomic<bool> held_{false};

    std::mutex mutex_;
    std::condition_variable closing_;
    int listener_ = -1;
    std::uint64_t generation_ = 0; // bumped by goAway: connections of an older one end
    std::vector<int> connections_;
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
};

} // namespace media_test
