/*
 * Builds ASCII character sets as bits in two 64-bit words and composes the URL sets from the
 * unreserved characters, the sub-delimiters and a few extras for each URL part. Sets are returned
 * by value, and a union leaves both operands unchanged.
 */
#include "platform/foundation/CharacterSet.h"

namespace foundation {

namespace {

constexpr std::string_view kAlphaDigit = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// RFC 3986 sub-delims.
constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";

} // namespace

CharacterSet CharacterSet::withCharacters(std::string_view characters) {
    CharacterSet set;
    for (char c : characters) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 128 up are skipped because `bits_` has room for 128 codes only. 'A' (65)
        // lands in word 1, bit 1.
        if (byte < 128)
            set.bits_[byte / 64] |= std::uint64_t{1} << (byte % 64);
    }
    return set;
}

CharacterSet CharacterSet::unionWith(const CharacterSet& other) const {
    CharacterSet set = *this;
    set.bits_[0] |= other.bits_[0];
    set.bits_[1] |= other.bits_[1];
    return set;
}

CharacterSet CharacterSet::whitespaceAndNewlines() {
    return withCharacters(" \t\n\r\v\f");
}

CharacterSet CharacterSet::URLUnreservedAllowed() {
    return withCharacters(kAlphaDigit).unionWith(withCharacters("-._~"));
}

CharacterSet CharacterSet::URLQueryAllowed() {
    return URLUnreservedAllowed().unionWith(withCharacters(kSubDelimiters)).unionWith(withCharacters(":@/?"));
}

CharacterSet CharacterSet::URLFragmentAllowed() {
    return URLQueryAllowed();
}

// Unlike the query set, this leaves out "?", which would end the path and start the query.
CharacterSet CharacterSet::URLPathAllowed() {
    return URLUnreservedAllowed().unionWith(withCharacters(kSubDelimiters)).unionWith(withCharacters(":@/"));
}

CharacterSet CharacterSet::URLHostAllowed() {
    return URLUnreservedAllowed().unionWith(withCharacters(kSubDelimiters)).unionWith(withCharacters(":[]"));
}

} // namespace foundation
