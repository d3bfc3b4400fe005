#pragma once

namespace foundation {

/// Writes the finite `value` at `first` exactly as std::to_chars(first, last, value) does: the fewest
/// digits that read back to `value`, in fixed or exponent form, whichever is shorter (fixed on a tie).
/// Returns the end; 24 characters of room are enough.
char* writeShortestDecimal(char* first, double value);

} // namespace foundation
