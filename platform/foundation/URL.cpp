/*
 * Builds URL values either by parsing text with libcurl or by turning a file path into a file
 * address. Parsed text is screened first, then split by a temporary curl handle whose parts are
 * copied into the object. The path route fills the fields directly and leaves host and query
 * empty.
 */
#include "platform/foundation/URL.h"

#include "platform/foundation/PercentEncoding.h"

#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <system_error>

namespace foundation {

namespace {

struct HandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using Handle = std::unique_ptr<CURLU, HandleDeleter>;

// A part that is absent or cannot be read comes back as empty text. Curl allocates the value, so
// it is copied and then released with curl_free.
std::string part(CURLU* handle, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || !value)
        return {};
    std::string text(value);
    curl_free(value);
    return text;
}

bool hasWhiteSpaceOrControl(std::string_view text) {
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

std::string withoutBrackets(std::string host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

} // namespace

std::optional<URL> URL::withString(std::string_view text) {
    // This also refuses embedded NUL bytes, so the c_str() handed to curl below covers the whole
    // text.
    if (text.empty() || hasWhiteSpaceOrControl(text))
        return std::nullopt;
    Handle handle(curl_url());
    if (!handle)
        return std::nullopt;
    std::string given(text);
    if (curl_url_set(handle.get(), CURLUPART_URL, given.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    URL url;
    url.text_ = std::move(given);
    url.scheme_ = part(handle.get(), CURLUPART_SCHEME);
    url.host_ = withoutBrackets(part(handle.get(), CURLUPART_HOST));
    std::string path = part(handle.get(), CURLUPART_PATH);
    // When decoding yields nothing, the path is kept as curl returned it.
    url.path_ = removingPercentEncoding(path).value_or(path);
    url.query_ = part(handle.get(), CURLUPART_QUERY);
    return url;
}

URL URL::fileURLWithPath(std::string_view path) {
    std::filesystem::path absolute(path);
    if (absolute.is_relative()) {
        std::error_code error;
        // With /home/me as working folder, "docs/a.txt" becomes /home/me/docs/a.txt. If the folder
        // cannot be found, the path stays relative and only gains a leading slash below.
        std::filesystem::path base = std::filesystem::current_path(error);
        if (!error)
            absolute = base / absolute;
    }
    std::string native = absolute.string();
    if (native.empty() || native.front() != '/')
        native.insert(native.begin(), '/');
    URL url;
    url.text_ = "file://" + percentEncodingBytes(native, CharacterSet::URLPathAllowed());
    url.scheme_ = "file";
    url.path_ = native;
    return url;
}

} // namespace foundation
