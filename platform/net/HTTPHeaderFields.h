#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

/// HTTP header fields in the order they came, looked up by name without regard to case.
class HTTPHeaderFields {
public:
    using Field = std::pair<std::string, std::string>;

    /// Replaces every field of that name (or appends one). False, and nothing changes, for a name that is
    /// empty or holds separators, or a value holding a line break or NUL: either would split the request.
    bool set(std::string_view name, std::string_view value);
    /// The first field of that name.
    std::optional<std::string> value(std::string_view name) const;
    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    void clear() { fields_.clear(); }

    /// Reads one raw header line ("Name: value\r\n") as received; lines that are no field are skipped.
    void appendReceivedLine(std::string_view line);

    static bool isValidName(std::string_view name);
    static bool isValidValue(std::string_view value);

private:
    std::vector<Field> fields_;
};

} // namespace net
