#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace foundation {

/// A set of ASCII characters, as a small value; bytes of multi-byte UTF-8 sequences are never members.
class CharacterSet {
public:
    CharacterSet() = default;
    /// The set of the ASCII characters in `characters`.
    static CharacterSet withCharacters(std::string_view characters);

    /// Space, tab, line feed, carriage return, vertical tab and form feed.
    static CharacterSet whitespaceAndNewlines();
    /// ALPHA DIGIT "-" "." "_" "~": the characters an address never needs to escape.
    static CharacterSet URLUnreservedAllowed();
    static CharacterSet URLQueryAllowed();
    static CharacterSet URLFragmentAllowed();
    static CharacterSet URLPathAllowed();
    static CharacterSet URLHostAllowed();

    bool contains(unsigned char c) const { return c < 128 && (bits_[c / 64] >> (c % 64) & 1) != 0; }
    bool contains(char c) const { return contains(static_cast<unsigned char>(c)); }
    bool empty() const { return bits_[0] == 0 && bits_[1] == 0; }
    CharacterSet unionWith(const CharacterSet& other) const;

    bool operator==(const CharacterSet&) const = default;

private:
    std::array<std::uint64_t, 2> bits_{};
};

} // namespace foundation
