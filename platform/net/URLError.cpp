/*
 * Builds the URL session's errors: a numeric code selects a fixed text, and a caller's detail,
 * when there is one, follows in parentheses. The code itself goes into the error unchanged, so a
 * code without a text of its own can still be told apart by its number.
 */
#include "platform/net/URLError.h"

#include <string>

namespace net {

namespace {

// The views point at string literals, so they stay valid after the return. A code added to the
// header needs a case here, or it gets the default text, as kURLErrorUnknown does.
std::string_view textForCode(std::int64_t code) {
    switch (code) {
    case kURLErrorCancelled:
        return "cancelled";
    case kURLErrorTimedOut:
        return "The request timed out.";
    case kURLErrorUnsupportedURL:
        return "unsupported URL";
    case kURLErrorCannotFindHost:
        return "A server with the specified hostname could not be found.";
    case kURLErrorCannotConnectToHost:
        return "Could not connect to the server.";
    case kURLErrorNetworkConnectionLost:
        return "The network connection was lost.";
    case kURLErrorHTTPTooManyRedirects:
        return "too many HTTP redirects";
    case kURLErrorBadServerResponse:
        return "The server returned a response that could not be read.";
    case kURLErrorDataLengthExceedsMaximum:
        return "The resource is too large to be held in memory.";
    case kURLErrorSecureConnectionFailed:
        return "A secure connection to the server could not be made.";
    case kURLErrorServerCertificateUntrusted:
        return "The certificate for this server is invalid.";
    case kURLErrorCannotCreateFile:
        return "The file for the download could not be created.";
    case kURLErrorCannotWriteToFile:
        return "The file for the download could not be written.";
    default:
        return "An unknown error occurred.";
    }
}

} // namespace

foundation::ErrorPtr makeURLError(std::int64_t code, std::string_view detail) {
    std::string description(textForCode(code));
    if (!detail.empty()) {
        // kURLErrorCancelled with the detail "the session was invalidated" reads "cancelled (the
        // session was invalidated)".
        description += " (";
        description += detail;
        description += ")";
    }
    return foundation::Error::make(kURLErrorDomain, code, std::move(description));
}

} // namespace net
