/*
 * Hands out a configuration holding the defaults set in its declaration.
 */
#include "platform/net/URLSessionConfiguration.h"

namespace net {

URLSessionConfiguration URLSessionConfiguration::defaultSessionConfiguration() {
    return URLSessionConfiguration();
}

} // namespace net
