#include "platform/net/URLRequest.h"

namespace net {

URLRequest URLRequest::requestWithURL(foundation::URL url) {
    return URLRequest(std::move(url));
}

bool URLRequest::setHTTPMethod(std::string_view method) {
    // A method is a token, like a header field name.
    if (!HTTPHeaderFields::isValidName(method))
        return false;
    method_ = std::string(method);
    return true;
}

} // namespace net
