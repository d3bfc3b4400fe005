#pragma once

#include "platform/foundation/CharacterSet.h"

#include <cstddef>
#include <string>

namespace foundation {

/// Reads numbers from the front of a text, step by step, skipping the characters set to be skipped.
/// Locations are byte offsets into the text.
class Scanner {
public:
    explicit Scanner(std::string text) : text_(std::move(text)) {}

    const std::string& string() const { return text_; }
    std::size_t scanLocation() const { return location_; }
    /// Clamped to the end of the text.
    void setScanLocation(std::size_t location) {
        location_ = location < text_.size() ? location : text_.size();
    }
    const CharacterSet& charactersToBeSkipped() const { return skipped_; }
    /// An empty set skips nothing.
    void setCharactersToBeSkipped(const CharacterSet& characters) { skipped_ = characters; }

    /// True when only characters to be skipped remain.
    bool isAtEnd() const;

    /// A decimal number with optional sign, fraction and exponent ("-1.5e3", ".5", "7."); no "inf" or "nan".
    /// Out of range values give plus or minus infinity, or zero. `value` may be null.
    bool scanDouble(double* value);
    /// Hexadecimal digits after an optional "0x"/"0X"; too many digits give the largest value.
    bool scanHexInt(unsigned* value);
    bool scanHexLongLong(unsigned long long* value);

private:
    void skipCharacters();
    template <typename T> bool scanHex(T* value);

    std::string text_;
    std::size_t location_ = 0;
    CharacterSet skipped_ = CharacterSet::whitespaceAndNewlines();
};

} // namespace foundation
