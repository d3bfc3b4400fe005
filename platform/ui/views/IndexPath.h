#pragma once

#include <compare>
#include <cstdint>

namespace ui {

/// A row of a table view: its section and its row within the section, both counted from 0.
struct IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;

    static IndexPath indexPathForRow(std::int64_t row, std::int64_t section) { return {section, row}; }

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
