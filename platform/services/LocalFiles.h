#pragma once

#include <string>
#include <string_view>

namespace services {

/// `$<variable>/zemo-wave/<subpath>`, or `$HOME/<fallback>/zemo-wave/<subpath>` when the variable is unset,
/// empty or not absolute (as the XDG base-directory rules ask).
std::string xdgDirectory(const char* variable, std::string_view fallbackUnderHome, std::string_view subpath);

/// Creates `path` and its missing parents, private to the user; true when it exists afterwards.
bool makeDirectories(const std::string& path);

/// Replaces `path` with `bytes` so that a reader sees the old or the new file, never a part of one:
/// a temporary file beside it, flushed, then renamed over it.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

/// Appends one line (a newline is added) with a single write to a file opened for appending.
bool appendLine(const std::string& path, std::string_view line);

/// Reads the whole file into `bytes`; false when it cannot be read.
bool readFile(const std::string& path, std::string& bytes);

} // namespace services
