/*
 * Turns a player log line into a short reason fit to show. An HTTP error is tried first and keeps
 * the server's own status text, cleaned by printable(); otherwise a table of known phrases is
 * searched without regard to case, and a line matching neither gives no reason.
 */
#include "platform/media/StreamProblem.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace media {
namespace {

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

} // namespace

std::optional<std::string> StreamProblem::fromLogLine(std::string_view line) {
    constexpr std::string_view kHTTPError = "HTTP error ";
    if (const std::size_t found = line.find(kHTTPError); found != std::string_view::npos) {
        // "HTTP error 404 Not Found\r\n" gives "server answered 404 Not Found": the line break
        // turns into blanks, which are trimmed.
        const std::string status = printable(line.substr(found + kHTTPError.size()));
        return status.empty() ? std::string("server answered with an error") : "server answered " + status;
    }
    static const std::pair<std::string_view, std::string_view> kKnown[] = {
        {"connection refused", "connection refused"},
        {"connection reset", "connection reset"},
        {"certificate", "server certificate not trusted"},
        {"failed to resolve", "host not found"},
        {"timed out", "connection timed out"},
        {"could not open/initialize audio device", "no audio device"},
    };
    // The first matching entry wins, so table order decides for a line holding two phrases.
    for (const auto& [pattern, reason] : kKnown) {
        if (containsIgnoringCase(line, pattern)) {
            return std::string(reason);
        }
    }
    return std::nullopt;
}

std::string StreamProblem::printable(std::string_view text, std::size_t maxLength) {
    std::string cleaned;
    for (const char c : text) {
        // The limit counts leading blanks too, so the trimmed result can be shorter.
        if (cleaned.size() == maxLength) {
            break;
        }
        const bool isPrintable = c >= 0x20 && c < 0x7f;
        const bool isBlank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (isPrintable || isBlank) {
            cleaned.push_back(isPrintable ? c : ' ');
        }
    }
    const std::size_t first = cleaned.find_first_not_of(' ');
    if (first == std::string::npos) {
        // Without this return, substr would throw on npos.
        return {};
    }
    return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

} // namespace media
