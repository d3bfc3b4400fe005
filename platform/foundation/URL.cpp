#include "platform/foundation/URL.h"

#include "platform/foundation/PercentEncoding.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace foundation {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}
bool isPathCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/';
}
bool isQueryCharacter(char c) {
    return isPathCharacter(c) || c == '?';
}
bool isUserInfoCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':';
}
bool isHostCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c);
}
bool isAddressLiteralCharacter(char c) {
    return isHexDigit(c) || c == ':' || c == '.';
}

/// Every character is allowed or starts a percent escape of two hexadecimal figures.
bool isValidPart(std::string_view part, bool (*allowed)(char)) {
    for (std::size_t index = 0; index < part.size(); ++index) {
        const char c = part[index];
        if (c == '%') {
            if (index + 2 >= part.size() || !isHexDigit(part[index + 1]) || !isHexDigit(part[index + 2]))
                return false;
            index += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool isValidScheme(std::string_view scheme) {
    return !scheme.empty() && isAlpha(scheme.front()) &&
           std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

/// user info "@" host [":" port]; the host without the brackets of an address literal.
std::optional<std::string> hostOfAuthority(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        if (!isValidPart(authority.substr(0, at), isUserInfoCharacter))
            return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view literal = host.substr(1, close - 1);
        if (literal.empty() || !std::all_of(literal.begin(), literal.end(), isAddressLiteralCharacter))
            return std::nullopt;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return std::nullopt;
        port = rest.empty() ? rest : rest.substr(1);
        host = literal;
    } else {
        if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (!isValidPart(host, isHostCharacter))
            return std::nullopt;
    }
    if (!std::all_of(port.begin(), port.end(), isDigit))
        return std::nullopt;
    return std::string(host);
}

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// The parts follow RFC 3986's splitting: [scheme ":"] ["//" authority] path ["?" query] ["#" fragment].
std::optional<URL> URL::withString(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    URL url;
    url.text_ = std::string(text);
    std::string_view rest = text;
    if (const std::size_t fragment = rest.find('#'); fragment != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(fragment + 1));
        if (!isValidPart(url.fragment_, isQueryCharacter))
            return std::nullopt;
        rest = rest.substr(0, fragment);
    }
    if (const std::size_t query = rest.find('?'); query != std::string_view::npos) {
        url.query_ = std::string(rest.substr(query + 1));
        if (!isValidPart(url.query_, isQueryCharacter))
            return std::nullopt;
        rest = rest.substr(0, query);
    }
    // A colon before any slash ends the scheme; a relative reference may not have one in its first segment.
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('/')) {
        if (!isValidScheme(rest.substr(0, colon)))
            return std::nullopt;
        url.scheme_ = lowercase(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t pathStart = std::min(rest.find('/'), rest.size());
        std::optional<std::string> host = hostOfAuthority(rest.substr(0, pathStart));
        if (!host)
            return std::nullopt;
        url.host_ = std::move(*host);
        rest = rest.substr(pathStart);
    }
    if (!isValidPart(rest, isPathCharacter))
        return std::nullopt;
    url.path_ = removingPercentEncoding(rest).value_or(std::string(rest));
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
