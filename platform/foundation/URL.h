#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

/// A URL reference as RFC 3986 writes it: absolute ("https://host/path", "mailto:a@b.c") or relative
/// ("/abs/path", "logo.png", "#frag"), kept as it was written.
class URL {
public:
    /// None for an empty text, a character no URL may hold (white space, controls, non-ASCII bytes,
    /// brackets outside an address literal...), a percent sign not followed by two hexadecimal figures, a
    /// malformed scheme or authority, or a colon in the first segment of a relative reference.
    static std::optional<URL> withString(std::string_view text);
    /// "file://" and the absolute form of `path` (made absolute against the working directory),
    /// percent-encoded.
    static URL fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    /// Lowercase; empty for a relative reference.
    const std::string& scheme() const { return scheme_; }
    /// Empty when there is no authority; IPv6 literals without their brackets.
    const std::string& host() const { return host_; }
    /// Percent-decoded.
    const std::string& path() const { return path_; }
    /// As written (still percent-encoded); empty when there is none.
    const std::string& query() const { return query_; }
    /// As written; empty when there is none.
    const std::string& fragment() const { return fragment_; }
    bool isFileURL() const { return scheme_ == "file"; }
    /// An http or https address with a host: what a URL session can fetch.
    bool isWebAddress() const { return (scheme_ == "http" || scheme_ == "https") && !host_.empty(); }

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;

    std::string text_;
    std::string scheme_;
    std::string host_;
    std::string path_;
    std::string query_;
    std::string fragment_;
};

} // namespace foundation
