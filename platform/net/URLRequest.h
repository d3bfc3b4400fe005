#pragma once

#include "platform/foundation/URL.h"
#include "platform/net/HTTPHeaderFields.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace net {

/// What a task asks for: address, HTTP method, extra header fields and the request time-out.
class URLRequest {
public:
    /// A GET of `url` with the default time-out of 60 seconds.
    static URLRequest requestWithURL(foundation::URL url);

    const foundation::URL& URL() const { return url_; }

    const std::string& HTTPMethod() const { return method_; }
    /// False, and the method stays, for a text that is no HTTP method token.
    bool setHTTPMethod(std::string_view method);

    const HTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const {
        return headers_.value(field);
    }
    /// False, and nothing changes, for a name or value that would split the request (see HTTPHeaderFields).
    bool setValueForHTTPHeaderField(std::string_view value, std::string_view field) {
        return headers_.set(field, value);
    }

    /// Seconds without data before the task times out; a session uses the shorter of this and its own.
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

private:
    explicit URLRequest(foundation::URL url) : url_(std::move(url)) {}

    foundation::URL url_;
    std::string method_ = "GET";
    HTTPHeaderFields headers_;
    double timeoutInterval_ = 60;
};

} // namespace net
