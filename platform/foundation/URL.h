#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

/// An absolute address with a scheme, checked by libcurl's URL parser and kept as it was written.
class URL {
public:
    /// None for an empty text, one with white space or control characters, or one curl refuses (a relative
    /// reference without a scheme included).
    static std::optional<URL> withString(std::string_view text);
    /// "file://" and the absolute form of `path` (made absolute against the working directory),
    /// percent-encoded.
    static URL fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    /// Lowercase, as curl normalises it.
    const std::string& scheme() const { return scheme_; }
    /// Empty when there is none; IPv6 literals without their brackets.
    const std::string& host() const { return host_; }
    /// Percent-decoded.
    const std::string& path() const { return path_; }
    /// As written (still percent-encoded); empty when there is none.
    const std::string& query() const { return query_; }
    bool isFileURL() const { return scheme_ == "file"; }

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;

    std::string text_;
    std::string scheme_;
    std::string host_;
    std::string path_;
    std::string query_;
};

} // namespace foundation
