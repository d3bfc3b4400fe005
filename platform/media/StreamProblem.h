#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace media {

/// Short, printable reasons for a stream that cannot be played, taken from the player engine's log lines
/// and end codes. Log lines may quote the server (an HTTP reason phrase), so what they give is cleaned.
class StreamProblem {
public:
    /// The reason a log line names ("connection refused", "server answered 404 Not Found", ...); none for
    /// a line that names no known problem.
    static std::optional<std::string> fromLogLine(std::string_view line);
    /// Printable ASCII only, blanks trimmed, at most `maxLength` bytes.
    static std::string printable(std::string_view text, std::size_t maxLength = 80);
};

} // namespace media
