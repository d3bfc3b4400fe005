/*
 * Carries one HTTP request through a libcurl easy handle and turns the result into a
 * TransferOutcome. prepare() makes the handle, a temporary file if the task downloads to one, and
 * the options. While the transfer runs, libcurl calls the static callbacks, which collect the
 * headers, store the body in memory or in the file, and note when data last came. A callback that
 * fails records the cause and stops libcurl; errorForResult later combines that record with
 * libcurl's code. On success outcomeForResult hands over the body or the file, and whatever is
 * still held at destruction is released.
 */
#include "platform/net/Transfer.h"

#include "platform/net/URLError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <system_error>
#include <unistd.h>

namespace net {

namespace {

// A Content-Length is only a promise; reserving more than this up front is left to actual growth.
constexpr curl_off_t kMaximumReservation = 32 * 1024 * 1024;
constexpr long kMaximumRedirects = 10;

// Rounds up and returns at least 1, because libcurl reads a time-out of 0 as its default or as
// none at all. 0.0004 seconds gives 1 and 2.5 gives 2500. The limit is compared as a double, since
// casting a value that does not fit into long is undefined.
long milliseconds(double seconds) {
    double value = std::ceil(seconds * 1000);
    return value >= static_cast<double>(LONG_MAX) ? LONG_MAX : std::max(1L, static_cast<long>(value));
}

std::string urlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || !value)
        return {};
    // libcurl allocates the part, so it is copied and then released with curl_free. A part that is
    // absent gives an empty string.
    std::string text(value);
    curl_free(value);
    return text;
}

std::string hostKeyOf(const std::string& address) {
    CURLU* url = curl_url();
    if (!url)
        return address;
    // An address libcurl cannot parse stays its own key. For the others the default port is filled
    // in, so an https address without a port and the same one with port 443 share a key and
    // therefore a connection limit.
    std::string key = address;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        key = urlPart(url, CURLUPART_SCHEME) + "://" + urlPart(url, CURLUPART_HOST) + ":" +
              urlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(url);
    return key;
}

// Covers the codes that speak for themselves. An abort for idleness and a write failure with a
// recorded cause are sorted out in errorForResult and do not get this far; codes without a case
// become kURLErrorUnknown.
std::int64_t urlErrorCodeForCurlCode(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return kURLErrorTimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return kURLErrorUnsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kURLErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return kURLErrorCannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return kURLErrorNetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return kURLErrorHTTPTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return kURLErrorBadServerResponse;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return kURLErrorServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return kURLErrorSecureConnectionFailed;
    default:
        return kURLErrorUnknown;
    }
}

std::string formatSeconds(double seconds) {
    char text[32];
    // %g drops trailing zeros, so 60.0 reads "60" and 2.5 stays "2.5".
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

// The host key is computed from task_, not from the parameter, which has been moved from by then.
// This needs task_ to be declared ahead of hostKey_, as members are initialised in declaration
// order.
Transfer::Transfer(std::shared_ptr<URLSessionTask> task)
    : task_(std::move(task)), hostKey_(hostKeyOf(task_->originalRequest().URL().absoluteString())) {}

Transfer::~Transfer() {
    if (handle_)
        curl_easy_cleanup(handle_);
    // Freed after the handle, because libcurl uses the list in place and does not copy it.
    curl_slist_free_all(requestHeaders_);
    removeTemporaryFile();
}

// Returns null on success. NetworkThread calls it before it books the transfer, so a failure
// leaves no entry or slot to undo, and the destructor releases what had been made.
foundation::ErrorPtr Transfer::prepare() {
    handle_ = curl_easy_init();
    if (!handle_)
        return makeURLError(kURLErrorUnknown, "curl: the transfer handle could not be made");
    if (settings().downloadsToFile) {
        if (auto error = createTemporaryFile())
            return error;
    }
    applyOptions();
    return nullptr;
}

foundation::ErrorPtr Transfer::createTemporaryFile() {
    std::error_code error;
    std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error)
        directory = "/tmp";
    // mkostemp replaces the six X characters in place, so the string must be writable and holds
    // the real path afterwards.
    std::string pattern = (directory / "zemo-wave-download-XXXXXX").string();
    // Close-on-exec: a program the app spawns must not inherit the download.
    int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return makeURLError(kURLErrorCannotCreateFile, std::strerror(errno));
    // The members are set only once the file exists, so removeTemporaryFile never unlinks the
    // unfilled pattern.
    fileDescriptor_ = descriptor;
    filePath_ = std::move(pattern);
    return nullptr;
}

// May be called repeatedly, since each part resets what it released. After outcomeForResult has
// handed the file over, both members are empty and the call leaves that file alone.
void Transfer::removeTemporaryFile() {
    if (fileDescriptor_ >= 0) {
        ::close(fileDescriptor_);
        fileDescriptor_ = -1;
    }
    if (!filePath_.empty()) {
        ::unlink(filePath_.c_str());
        filePath_.clear();
    }
}

void Transfer::applyOptions() {
    const URLRequest& request = task_->originalRequest();
    const TransferSettings& options = settings();

    // libcurl copies this string, so the temporary may go at once. The error buffer and the header
    // list are used in place and must stay valid as long as the handle does.
    curl_easy_setopt(handle_, CURLOPT_URL, request.URL().absoluteString().c_str());
    // collectFinished reads this pointer back to find the Transfer behind a finished handle.
    curl_easy_setopt(handle_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps libcurl from using signals for time-outs, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so a server cannot send the transfer on to a file
    // address, for instance.
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
    // One transfer per connection, so the per-host limit is a connection limit.
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &Transfer::receiveBody);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &Transfer::receiveHeader);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, this);
    // The request time-out counts seconds without any data; libcurl's low-speed check averages over
    // several seconds, so the idle time is measured here instead.
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, &Transfer::reportProgress);
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options.requestTimeout));
    // Limits the whole transfer, redirects included, even while data keeps coming; the idle limit
    // is separate.
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, milliseconds(options.resourceTimeout));

    if (options.certificateFile) {
        curl_easy_setopt(handle_, CURLOPT_CAINFO, options.certificateFile->c_str());
        // Drops the default certificate directory, so that only the authorities in the given file
        // count.
        curl_easy_setopt(handle_, CURLOPT_CAPATH, nullptr);
    }

    const std::string& method = request.HTTPMethod();
    // HEAD needs its own option: CUSTOMREQUEST changes only the word sent, and libcurl would go on
    // waiting for a body.
    if (method == "HEAD")
        curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
    else if (method != "GET")
        curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, method.c_str());

    for (const auto& [name, value] : request.allHTTPHeaderFields().fields()) {
        // "Name;" is libcurl's way to send a field with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        requestHeaders_ = curl_slist_append(requestHeaders_, line.c_str());
    }
    if (requestHeaders_)
        curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, requestHeaders_);
}

std::size_t Transfer::receiveBody(char* bytes, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    std::size_t length = size * count;
    transfer->lastActivity_ = std::chrono::steady_clock::now();
    bool written = transfer->settings().downloadsToFile ? transfer->appendToFile(bytes, length)
                                                        : transfer->appendToMemory(bytes, length);
    // Anything but `length` makes libcurl stop with a write error.
    return written ? length : 0;
}

bool Transfer::appendToMemory(const char* bytes, std::size_t length) {
    // A C++ exception must not pass through libcurl's C code, so running out of memory is recorded
    // and reported as a failed write.
    try {
        // Done once, at the first chunk, when the headers are in. An announced 100 MiB reserves 32
        // MiB and the vector grows from there; an unknown length stays at -1 and reserves nothing.
        if (!reservedBody_) {
            reservedBody_ = true;
            curl_off_t expected = -1;
            if (curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK &&
                expected > 0)
                body_.reserve(static_cast<std::size_t>(std::min(expected, kMaximumReservation)));
        }
        body_.insert(body_.end(), bytes, bytes + length);
        return true;
    } catch (const std::bad_alloc&) {
        writeFailure_ = WriteFailure::OutOfMemory;
        return false;
    }
}

bool Transfer::appendToFile(const char* bytes, std::size_t length) {
    while (length > 0) {
        // write may take less than it was given: if 10000 of 16384 bytes go out, the next round
        // sends the other 6384. A call interrupted by a signal is simply repeated.
        ssize_t written = ::write(fileDescriptor_, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            writeFailure_ = WriteFailure::File;
            // A write of zero bytes sets no errno, so a full disk is assumed to give the error a
            // meaningful text.
            writeErrno_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

std::size_t Transfer::receiveHeader(char* bytes, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    std::size_t length = size * count;
    std::string_view line(bytes, length);
    transfer->lastActivity_ = std::chrono::steady_clock::now();
    // Each status line starts a new response (a redirect, or an interim 1xx): only the last one's fields
    // count.
    if (line.starts_with("HTTP/"))
        transfer->receivedHeaders_.clear();
    else
        transfer->receivedHeaders_.appendReceivedLine(line);
    // Returned for skipped lines too, because any other count would make libcurl abort the
    // transfer.
    return length;
}

// libcurl calls this regularly, even when no data moves. A non-zero return aborts the transfer,
// and the flag tells errorForResult why. With a limit of 60 seconds, 59.9 idle seconds let it go
// on and 60 end it.
int Transfer::reportProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(context);
    auto idle = std::chrono::steady_clock::now() - transfer->lastActivity_;
    if (std::chrono::duration<double>(idle).count() < transfer->settings().requestTimeout)
        return 0;
    transfer->idleTimedOut_ = true;
    return 1;
}

foundation::ErrorPtr Transfer::errorForResult(CURLcode code) const {
    // Checked first, because libcurl's own code says only that a callback stopped the transfer,
    // not that it was idle.
    if (code == CURLE_ABORTED_BY_CALLBACK && idleTimedOut_)
        return makeURLError(kURLErrorTimedOut,
                            "no data received for " + formatSeconds(settings().requestTimeout) + " seconds");
    std::string reason = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    std::string detail = "curl: " + reason;
    // libcurl reports the same code for both kinds of write failure, so the cause recorded by the
    // append methods decides.
    if (code == CURLE_WRITE_ERROR && writeFailure_ == WriteFailure::OutOfMemory)
        return makeURLError(kURLErrorDataLengthExceedsMaximum, detail);
    if (code == CURLE_WRITE_ERROR && writeFailure_ == WriteFailure::File)
        return makeURLError(kURLErrorCannotWriteToFile, std::strerror(writeErrno_));
    return makeURLError(urlErrorCodeForCurlCode(code), detail);
}

std::shared_ptr<const HTTPURLResponse> Transfer::makeResponse() const {
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    // This is the address after redirects. If it is missing or does not parse, the request's own
    // address is used.
    curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &effective);
    std::optional<foundation::URL> url;
    if (effective)
        url = foundation::URL::withString(effective);
    return std::make_shared<HTTPURLResponse>(url.value_or(task_->originalRequest().URL()), status,
                                             receivedHeaders_);
}

TransferOutcome Transfer::outcomeForResult(CURLcode code) {
    TransferOutcome outcome;
    if (code != CURLE_OK) {
        outcome.error = errorForResult(code);
        return outcome;
    }
    auto response = makeResponse();
    // The status stays 0 if no status line was received, even though libcurl reported success.
    if (response->statusCode() < 100) {
        outcome.error = makeURLError(kURLErrorBadServerResponse, "no HTTP status received");
        return outcome;
    }
    if (settings().downloadsToFile) {
        int descriptor = fileDescriptor_;
        // Cleared before closing, so removeTemporaryFile cannot close the same number again after
        // a failure, when it may already belong to another file. The path is kept in that case, so
        // the file still gets deleted.
        fileDescriptor_ = -1;
        // Some write errors show up only at close, so its result decides whether the download
        // counts as complete.
        if (::close(descriptor) != 0) {
            outcome.error = makeURLError(kURLErrorCannotWriteToFile, std::strerror(errno));
            return outcome;
        }
        outcome.filePath = std::move(filePath_);
        // A moved-from string may still hold text. Clearing it makes sure removeTemporaryFile does
        // not delete the file that now belongs to the outcome.
        filePath_.clear();
    } else {
        outcome.body = std::move(body_);
    }
    outcome.response = std::move(response);
    return outcome;
}

} // namespace net
