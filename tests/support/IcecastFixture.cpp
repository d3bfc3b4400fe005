/*
 * Runs a private Icecast server on loopback, fed by ffmpeg with an endless test tone, so that
 * stream code can be tested against a live MP3 mount. A start makes a temporary folder, writes the
 * configuration, launches the server, launches the source and waits until the mount is listed. A
 * failed attempt leaves its folder and processes in place until stop() runs, which the next
 * attempt and the destructor both do. Small HTTP and encoding helpers serve the admin requests
 * that check the mount and change the song title.
 */
#include "tests/support/IcecastFixture.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace media_test {
namespace {

constexpr const char* kMount = "/stream.mp3";

// Only letters and digits, so the password can go into the XML configuration and the source URL
// without escaping.
std::string randomPassword() {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    // sizeof counts the terminating zero: 62 characters give 63, and the last valid index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string password;
    for (int i = 0; i < 20; ++i) {
        password += kAlphabet[pick(device)];
    }
    return password;
}

// Three bytes become four characters of six bits each, and a shorter rest is padded with '='. For
// "a" (97) the top six bits give 24, 'Y', and the remaining two bits give 16, 'Q', so the result
// is "YQ==".
std::string base64(std::string_view bytes) {
    static const char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes above 127 from being sign-extended into the other bits.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kTable[v >> 18], kTable[(v >> 12) & 63], kTable[(v >> 6) & 63], kTable[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kTable[v >> 18], kTable[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {kTable[v >> 18], kTable[(v >> 12) & 63], kTable[(v >> 6) & 63], '='};
    }
    return out;
}

// Works on bytes and not on characters, so text in any charset passes through unchanged: a space
// becomes %20, and an e-acute becomes %C3%A9 in UTF-8 but %E9 in Latin-1.
std::string percentEncode(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return out;
}

// A file that cannot be opened yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Makes one blocking GET request and returns whatever arrived. When the connection or the sending
// fails, the response comes back as it was constructed, so callers judge success by the status.
LoopbackResponse loopbackGet(int port, const std::string& target, const std::string& extraHeaders,
                             double timeoutSeconds, std::size_t maxBytes) {
    LoopbackResponse response;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return response;
    }
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(timeoutSeconds);
    // The fraction goes into microseconds: 2.5 seconds becomes 2 and 500000. The limit applies to
    // a single socket call, not to the whole exchange, and a value of zero would switch it off.
    timeout.tv_usec = static_cast<suseconds_t>((timeoutSeconds - static_cast<double>(timeout.tv_sec)) * 1e6);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return response;
    }
    // With HTTP/1.0 the server closes the connection after its answer, which is what ends the read
    // loop. Extra headers must bring their own line ends, since the blank line follows them
    // directly.
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
    // MSG_NOSIGNAL turns a connection closed by the peer into an error here; otherwise SIGPIPE
    // could end the test process.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return response;
    }
    char chunk[4096];
    // The cap lets a caller read from a stream that has no end. It is checked before a chunk is
    // read, so the text can exceed it by up to 4095 bytes.
    while (response.text.size() < maxBytes) {
        const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
        // Covers the closed connection as well as errors and timeouts; text received so far is
        // kept.
        if (count <= 0) {
            break;
        }
        response.text.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fd);
    if (response.text.rfind("HTTP/", 0) == 0) {
        // In "HTTP/1.0 200 OK" the first space is at index 8, and atoi reads 200 from there,
        // stopping at the next space.
        if (const auto space = response.text.find(' '); space != std::string::npos) {
            response.status = std::atoi(response.text.c_str() + space + 1);
        }
    }
    return response;
}

// Names the first program that is not found, or nothing when both are there.
std::optional<std::string> IcecastFixture::missingProgram() {
    for (const char* program : {"icecast2", "ffmpeg"}) {
        if (!findExecutable(program)) {
            return program;
        }
    }
    return std::nullopt;
}

IcecastFixture::~IcecastFixture() {
    stop();
}

std::string IcecastFixture::streamURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + kMount;
}

// `error` must point to a string. It holds the message of the last failed attempt, and so may be
// filled even when a later attempt succeeds.
bool IcecastFixture::start(std::string* error) {
    // A port found free can be taken by a server of a test running alongside: then try another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(error)) {
            return true;
        }
    }
    return false;
}

bool IcecastFixture::startOnce(std::string* error) {
    const auto icecast = findExecutable("icecast2");
    const auto ffmpeg = findExecutable("ffmpeg");
    if (!icecast || !ffmpeg) {
        *error = "icecast2 or ffmpeg is not installed";
        return false;
    }
    // Clears away what an earlier attempt left behind before its folder name and process handles
    // are overwritten.
    stop();
    std::string pattern = (std::filesystem::temp_directory_path() / "zemo-icecast-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, which is why it needs the string's writable
    // buffer.
    if (!::mkdtemp(pattern.data())) {
        *error = "cannot make a temporary folder";
        return false;
    }
    folder_ = pattern;
    // icecast refuses to run as root: it drops to nobody, who must be able to write its logs here.
    const bool root = ::geteuid() == 0;
    if (root) {
        [[maybe_unused]] const int changed = ::chown(folder_.c_str(), 65534, 65534);
    }
    port_ = freeLoopbackPort();
    sourcePassword_ = randomPassword();
    adminPassword_ = randomPassword();

    // Without a burst a new listener gets no backlog of older audio. Song titles are sent after
    // every 2048 bytes of audio, which at 64 kbit/s (8000 bytes a second) is about every 0.26
    // seconds, so tests see a change quickly.
    std::ofstream config(folder_ + "/icecast.xml");
    config
        << "<icecast>\n"
        << "  <limits><clients>20</clients><sources>2</sources><burst-size>0</burst-size></limits>\n"
        << "  <authentication><source-password>" << sourcePassword_ << "</source-password>"
        << "<admin-user>admin</admin-user><admin-password>" << adminPassword_
        << "</admin-password></authentication>\n"
        << "  <hostname>127.0.0.1</hostname>\n"
        << "  <listen-socket><port>" << port_
        << "</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
        << "  <mount><mount-name>" << kMount
        << "</mount-name><mp3-metadata-interval>2048</mp3-metadata-interval>"
        << "</mount>\n"
        << "  <fileserve>0</fileserve>\n"
        << "  <paths><basedir>" << folder_ << "</basedir><logdir>" << folder_ << "</logdir>"
        << "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></"
           "paths>\n"
        << "  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>3</loglevel>"
        << "</logging>\n";
    if (root) {
        config << "  <security><chroot>0</chroot><changeowner><user>nobody</user><group>nogroup</group>"
               << "</changeowner></security>\n";
    }
    config << "</icecast>\n";
    // Flushes the configuration to disk before the server is started and reads it.
    config.close();
    ::chmod((folder_ + "/icecast.xml").c_str(), 0644);

    icecast_ =
        SpawnedProcess::start({*icecast, "-c", folder_ + "/icecast.xml"}, folder_ + "/icecast.out", error);
    // An open port alone proves little, because another process may own it while this server has
    // already quit. Hence the second look at the process.
    if (!icecast_ || !waitForLoopbackPort(port_, 10) || !icecast_->isRunning()) {
        *error = "icecast2 did not start: " + logs();
        return false;
    }
    const std::string target =
        "icecast://source:" + sourcePassword_ + "@127.0.0.1:" + std::to_string(port_) + kMount;
    // -re makes ffmpeg produce the tone at playing speed; without it the generated source would be
    // pushed out as fast as possible. The sine source has no duration, so the stream lasts until
    // the process is ended.
    ffmpeg_ = SpawnedProcess::start({*ffmpeg,
                                     "-hide_banner",
                                     "-nostdin",
                                     "-loglevel",
                                     "error",
                                     "-re",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:sample_rate=44100",
                                     "-c:a",
                                     "libmp3lame",
                                     "-b:a",
                                     "64k",
                                     "-content_type",
                                     "audio/mpeg",
                                     "-ice_name",
                                     "ZEMO Test Radio",
                                     "-ice_description",
                                     "A test tone",
                                     "-ice_genre",
                                     "Test",
                                     "-f",
                                     "mp3",
                                     target},
                                    folder_ + "/ffmpeg.out", error);
    // The null check has to come first, since waitForMount() uses ffmpeg_ without checking it.
    if (!ffmpeg_ || !waitForMount(10)) {
        *error = "the ffmpeg source did not reach icecast2: " + logs();
        return false;
    }
    return true;
}

bool IcecastFixture::waitForMount(double timeoutSeconds) {
    // Asked with this server's admin password, so an answer from another test's server does not count.
    const std::string authorization = "Authorization: Basic " + base64("admin:" + adminPassword_) + "\r\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // A request that stalls can carry the wait past the deadline, which is checked only
        // between requests.
        const LoopbackResponse mounts = loopbackGet(port_, "/admin/listmounts", authorization, 2);
        if (mounts.status == 200 &&
            mounts.text.find(std::string("mount=\"") + kMount + "\"") != std::string::npos) {
            return true;
        }
        // Gives up early: once either process has ended, the mount can no longer appear.
        if (!ffmpeg_->isRunning() || !icecast_->isRunning()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// `song` is sent as raw bytes, and `charset`, when given, tells the server how to read them.
// Without it the parameter is left out and the server's own default applies.
bool IcecastFixture::setSong(std::string_view song, std::optional<std::string> charset, std::string* error) {
    std::string target =
        std::string("/admin/metadata?mount=") + kMount + "&mode=updinfo&song=" + percentEncode(song);
    if (charset) {
        target += "&charset=" + percentEncode(*charset);
    }
    const std::string authorization = "Authorization: Basic " + base64("admin:" + adminPassword_) + "\r\n";
    const LoopbackResponse response = loopbackGet(port_, target, authorization, 5);
    // Status 200 is not enough, because the outcome of the update is in the body: only a return
    // value of 1 counts as accepted.
    if (response.status != 200 || response.text.find("<return>1</return>") == std::string::npos) {
        *error = "metadata update refused (" + std::to_string(response.status) + "): " + response.text;
        return false;
    }
    return true;
}

// Must be called before stop(), which deletes the folder. A log that does not exist yet, such as
// ffmpeg's when the server failed to start, leaves its section empty.
std::string IcecastFixture::logs() const {
    std::string text;
    for (const char* name : {"icecast.out", "error.log", "ffmpeg.out"}) {
        text += std::string("\n--- ") + name + "\n" + readFile(folder_ + "/" + name);
    }
    return text;
}

// Lets go of the source before the server it feeds, and removes the folder last because both
// processes write their output there. A repeated call does nothing, since the handles and the
// folder name are already empty.
void IcecastFixture::stop() {
    ffmpeg_.reset();
    icecast_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

} // namespace media_test
