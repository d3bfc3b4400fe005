#pragma once

#include <cstdint>

namespace foundation {

/// Writes the finite `value` at `first` exactly as std::to_chars(first, last, value) does: the fewest
/// digits that read back to `value`, in fixed or exponent form, whichever is shorter (fixed on a tie).
/// Returns the end; 24 characters of room are enough.
char* writeShortestDecimal(char* first, double value);

/// Writes `value` at `first` in decimal, as std::to_chars does; returns the end. 20 characters of room
/// are enough, 21 for a signed value.
char* writeDecimalInteger(char* first, std::uint64_t value);
char* writeDecimalInteger(char* first, std::int64_t value);

} // namespace foundation
