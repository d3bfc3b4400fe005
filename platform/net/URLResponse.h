#pragma once

#include "platform/foundation/URL.h"
#include "platform/net/HTTPHeaderFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace net {

/// The answer to a request, as far as it is known before the body.
class URLResponse {
public:
    explicit URLResponse(foundation::URL url) : url_(std::move(url)) {}
    virtual ~URLResponse() = default;

    /// Where the answer came from, after any redirects.
    const foundation::URL& URL() const { return url_; }

private:
    foundation::URL url_;
};

/// An HTTP answer: the final status code and the header fields of the final response.
class HTTPURLResponse : public URLResponse {
public:
    HTTPURLResponse(foundation::URL url, std::int64_t statusCode, HTTPHeaderFields headerFields);

    std::int64_t statusCode() const { return statusCode_; }
    const HTTPHeaderFields& allHeaderFields() const { return headerFields_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const {
        return headerFields_.value(field);
    }

private:
    std::int64_t statusCode_;
    HTTPHeaderFields headerFields_;
};

} // namespace net
