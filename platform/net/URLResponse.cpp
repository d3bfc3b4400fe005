/*
 * Stores a response's status code and header fields beside the address its base keeps.
 */
#include "platform/net/URLResponse.h"

namespace net {

HTTPURLResponse::HTTPURLResponse(foundation::URL url, std::int64_t statusCode, HTTPHeaderFields headerFields)
    : URLResponse(std::move(url)), statusCode_(statusCode), headerFields_(std::move(headerFields)) {}

} // namespace net
