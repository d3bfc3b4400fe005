#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <string_view>

namespace net {

/// Domain of the errors the URL session reports.
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";

inline constexpr std::int64_t kURLErrorUnknown = -1;
inline constexpr std::int64_t kURLErrorCancelled = -999;
inline constexpr std::int64_t kURLErrorTimedOut = -1001;
inline constexpr std::int64_t kURLErrorUnsupportedURL = -1002;
inline constexpr std::int64_t kURLErrorCannotFindHost = -1003;
inline constexpr std::int64_t kURLErrorCannotConnectToHost = -1004;
inline constexpr std::int64_t kURLErrorNetworkConnectionLost = -1005;
inline constexpr std::int64_t kURLErrorHTTPTooManyRedirects = -1007;
inline constexpr std::int64_t kURLErrorBadServerResponse = -1011;
inline constexpr std::int64_t kURLErrorDataLengthExceedsMaximum = -1103;
inline constexpr std::int64_t kURLErrorSecureConnectionFailed = -1200;
inline constexpr std::int64_t kURLErrorServerCertificateUntrusted = -1202;
inline constexpr std::int64_t kURLErrorCannotCreateFile = -3000;
inline constexpr std::int64_t kURLErrorCannotWriteToFile = -3003;

/// An error of kURLErrorDomain whose description is the code's text, followed by " (<detail>)" when a
/// detail is given (libcurl's reason comes as "curl: <reason>").
foundation::ErrorPtr makeURLError(std::int64_t code, std::string_view detail = {});

} // namespace net
