#pragma once

#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/TransferSettings.h"
#include "platform/net/URLSessionTask.h"

#include <chrono>
#include <cstdint>
#include <curl/curl.h>
#include <memory>
#include <string>

namespace net {

/// One task's libcurl easy handle with the body sink (memory or a temporary file) and the received header
/// fields. Lives on the network thread only.
class Transfer {
public:
    explicit Transfer(std::shared_ptr<URLSessionTask> task);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// Makes the easy handle (and the temporary file of a download); an error when that fails.
    foundation::ErrorPtr prepare();

    /// Called when libcurl gets the handle: the idle time counts from here, not from the wait for a slot.
    void didStart() { lastActivity_ = std::chrono::steady_clock::now(); }

    CURL* handle() const { return handle_; }
    const std::shared_ptr<URLSessionTask>& task() const { return task_; }
    const TransferSettings& settings() const { return task_->settings(); }
    /// Scheme, host and port: transfers of one session to the same key share its connection limit.
    const std::string& hostKey() const { return hostKey_; }

    /// The outcome once libcurl reports the transfer done with `code`. Takes the body or the file along.
    TransferOutcome outcomeForResult(CURLcode code);
    /// Closes and removes a download's file that no completion will see.
    void removeTemporaryFile();

private:
    enum class WriteFailure { None, OutOfMemory, File };

    static std::size_t receiveBody(char* bytes, std::size_t size, std::size_t count, void* transfer);
    static std::size_t receiveHeader(char* bytes, std::size_t size, std::size_t count, void* transfer);
    static int reportProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    bool appendToMemory(const char* bytes, std::size_t length);
    bool appendToFile(const char* bytes, std::size_t length);
    foundation::ErrorPtr createTemporaryFile();
    void applyOptions();
    foundation::ErrorPtr errorForResult(CURLcode code) const;
    std::shared_ptr<const HTTPURLResponse> makeResponse() const;

    const std::shared_ptr<URLSessionTask> task_;
    std::string hostKey_;
    CURL* handle_ = nullptr;
    curl_slist* requestHeaders_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};

    std::chrono::steady_clock::time_point lastActivity_;
    bool idleTimedOut_ = false;
    bool reservedBody_ = false;
    WriteFailure writeFailure_ = WriteFailure::None;
    int writeErrno_ = 0;
    HTTPHeaderFields receivedHeaders_;
    foundation::Data body_;
    int fileDescriptor_ = -1;
    std::string filePath_;
};

} // namespace net
