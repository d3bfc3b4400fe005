/*
 * Declares networking types by name, so headers can mention them without their definitions.
 */
#pragma once

namespace net {

class HTTPHeaderFields;
class HTTPURLResponse;
class URLRequest;
class URLResponse;
class URLSession;
class URLSessionDataTask;
class URLSessionDownloadTask;
class URLSessionTask;
struct URLSessionConfiguration;

} // namespace net
