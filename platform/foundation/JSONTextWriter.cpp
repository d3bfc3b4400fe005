#include "platform/foundation/JSONTextWriter.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/JSONTextReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <simdjson.h>
#include <utility>
#include <vector>

namespace foundation {

namespace {

constexpr std::size_t kRoomAhead = 4096;

// The escape each byte needs: 0 none, 'u' the \u00XX form, otherwise the letter after the backslash.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> escapes{};
    for (int c = 0; c < 0x20; ++c)
        escapes[c] = 'u';
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    escapes['\b'] = 'b';
    escapes['\f'] = 'f';
    escapes['\n'] = 'n';
    escapes['\r'] = 'r';
    escapes['\t'] = 't';
    return escapes;
}();

// The helpers of the hot loops are inlined whatever the compiler's budget says.

// Whether one of the eight bytes of `word` is below 0x20, a quote or a backslash (exact for "any", which
// is all the scan asks).
[[gnu::always_inline]] inline bool needsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    auto hasZeroByte = [](std::uint64_t value) { return (value - kOnes) & ~value & kHighs; };
    return ((word - kOnes * 0x20) & ~word & kHighs) | hasZeroByte(word ^ (kOnes * '"')) |
           hasZeroByte(word ^ (kOnes * '\\'));
}

// The n < 8 bytes at `bytes` in the low bytes of a word, spaces (which need no escape) above them.
[[gnu::always_inline]] inline std::uint64_t loadShort(const char* bytes, std::size_t n) {
    static_assert(std::endian::native == std::endian::little, "words are read least significant byte first");
    constexpr std::uint64_t kSpaces = 0x2020202020202020;
    std::uint64_t word = 0;
    if (n >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, bytes, sizeof low);
        std::memcpy(&high, bytes + n - 4, sizeof high);
        word = low | (std::uint64_t{high} << (8 * (n - 4)));
    } else if (n >= 2) {
        std::uint16_t low, high;
        std::memcpy(&low, bytes, sizeof low);
        std::memcpy(&high, bytes + n - 2, sizeof high);
        word = low | (std::uint64_t{high} << (8 * (n - 2)));
    } else if (n == 1) {
        word = static_cast<unsigned char>(bytes[0]);
    }
    return word | (kSpaces << (8 * n));
}

} // namespace

JSONTextWriter::JSONTextWriter(unsigned options)
    : pretty_(options & JSONWritingOptions::PrettyPrinted),
      sorted_(options & JSONWritingOptions::SortedKeys) {}

Data& JSONTextWriter::output() {
    out_.resize(used_);
    // A list whose first items foretold far more than the rest wrote: give the room back (doubling alone
    // never leaves this much).
    if (out_.capacity() > 4 * used_ + 2 * kRoomAhead)
        out_.shrink_to_fit();
    return out_;
}

bool JSONTextWriter::fail(std::string reason) {
    errorReason_ = std::move(reason);
    return false;
}

void JSONTextWriter::grow(std::size_t bytes) {
    std::size_t wanted = used_ + bytes + kRoomAhead;
    if (wanted > out_.capacity())
        out_.reserve(std::max(2 * out_.capacity(), wanted));
    out_.resize(wanted);
}

void JSONTextWriter::reserveAtPace(std::size_t start, std::size_t done, std::size_t count) {
    std::size_t expected = used_ + (used_ - start) / done * (count - done);
    expected = std::min(expected + expected / 16, 8 * used_) + kRoomAhead;
    if (expected > out_.capacity())
        out_.reserve(expected);
}

void JSONTextWriter::newLine(std::size_t depth) {
    if (!pretty_)
        return;
    append('\n');
    std::memset(room(depth * 2), ' ', depth * 2);
    used_ += depth * 2;
}

bool JSONTextWriter::writeValue(const Object& object, std::size_t depth) {
    switch (object.kind()) {
    case Object::Kind::Null:
        append("null");
        return true;
    case Object::Kind::Number:
        return writeNumber(*object.number());
    case Object::Kind::String:
        return writeText(*object.string());
    case Object::Kind::Array:
        return writeArray(*object.array(), depth + 1);
    case Object::Kind::Dictionary:
        return writeDictionary(*object.dictionary(), depth + 1);
    case Object::Kind::Data:
        return fail("a data object has no JSON form");
    case Object::Kind::Date:
        return fail("a date has no JSON form");
    case Object::Kind::Other:
        return fail("an object of class " + object.other()->className() + " has no JSON form");
    }
    return fail("unknown object kind");
}

bool JSONTextWriter::writeNumber(const Number& number) {
    if (number.isFloatingPoint() && !std::isfinite(number.doubleValue()))
        return fail("NaN and infinite numbers have no JSON form");
    char* first = room(Number::kMaximumDecimalLength);
    if (number.isBoolean()) {
        bool value = number.boolValue();
        std::memcpy(first, value ? "true" : "false", 5);
        used_ += value ? 4 : 5;
        return true;
    }
    used_ += static_cast<std::size_t>(number.writeDecimal(first) - first);
    return true;
}

// Texts of up to sixteen bytes (most keys, many values) are one or two words, the second overlapping the
// first, stored whole when none of their bytes needs an escape.
bool JSONTextWriter::writeText(std::string_view text, char before, char after) {
    std::size_t size = text.size();
    if (size > 16)
        return writeAnyText(text, before, after);
    std::uint64_t first;
    std::uint64_t last;
    if (size >= 8) {
        std::memcpy(&first, text.data(), sizeof first);
        std::memcpy(&last, text.data() + size - 8, sizeof last);
    } else {
        first = last = loadShort(text.data(), size);
    }
    if (needsEscape(first) || needsEscape(last))
        return writeAnyText(text, before, after);
    char* out = room(size + 4 + 8);
    *out = before;
    out += before != 0;
    *out++ = '"';
    std::memcpy(out, &first, sizeof first);
    if (size >= 8)
        std::memcpy(out + size - 8, &last, sizeof last);
    out += size;
    *out++ = '"';
    *out = after;
    out += after != 0;
    used_ = static_cast<std::size_t>(out - reinterpret_cast<char*>(out_.data()));
    if (((first | last) & 0x8080808080808080) && !simdjson::validate_utf8(text.data(), size))
        return fail("a text is not valid UTF-8");
    return true;
}

// Runs of eight bytes that need no escape are copied a word at a time as they are scanned, the last few
// bytes as one word too. The UTF-8 check runs only when the scan met a byte beyond ASCII; a failed check
// fails the whole document, so what was written before it does not matter.
bool JSONTextWriter::writeAnyText(std::string_view text, char before, char after) {
    const char* next = text.data();
    const char* end = next + text.size();
    // Room for the text, its quotes, the characters around and a last word stored whole; each escape asks
    // for its own.
    char* out = room(text.size() + 4 + 8);
    *out = before;
    out += before != 0;
    *out++ = '"';
    std::uint64_t seen = 0;
    while (next != end) {
        for (std::uint64_t word; end - next >= 8; next += 8, out += 8) {
            std::memcpy(&word, next, sizeof word);
            if (needsEscape(word))
                break;
            seen |= word;
            std::memcpy(out, &word, sizeof word);
        }
        auto left = static_cast<std::size_t>(end - next);
        if (left < 8) {
            // A long text's last eight bytes: when none needs an escape, those before the last few were
            // copied as they are just before `out`, so storing all eight again changes nothing there.
            bool overlap = text.size() >= 8;
            std::uint64_t word;
            if (overlap)
                std::memcpy(&word, end - 8, sizeof word);
            else
                word = loadShort(next, left);
            if (!needsEscape(word)) {
                seen |= word;
                std::memcpy(overlap ? out + left - 8 : out, &word, sizeof word);
                out += left;
                break;
            }
        }
        // The word holding an escape, one byte at a time.
        for (const char* stop = left > 8 ? next + 8 : end; next != stop; ++next) {
            auto c = static_cast<unsigned char>(*next);
            seen |= c;
            if (kEscapes[c] == 0)
                *out++ = static_cast<char>(c);
            else
                out = writeEscape(out, c, static_cast<std::size_t>(end - next));
        }
    }
    *out++ = '"';
    *out = after;
    out += after != 0;
    used_ = static_cast<std::size_t>(out - reinterpret_cast<char*>(out_.data()));
    if ((seen & 0x8080808080808080) && !simdjson::validate_utf8(text.data(), text.size()))
        return fail("a text is not valid UTF-8");
    return true;
}

// The escape of `c` at `out`, with room kept for the `left` bytes of the text from c on, the closing quote,
// the character after and a last word stored whole; returns where writing goes on.
char* JSONTextWriter::writeEscape(char* out, unsigned char c, std::size_t left) {
    static constexpr char kHex[] = "0123456789abcdef";
    used_ = static_cast<std::size_t>(out - reinterpret_cast<char*>(out_.data()));
    out = room(left + 6 + 2 + 8);
    char escape = kEscapes[c];
    out[0] = '\\';
    if (escape != 'u') {
        out[1] = escape;
        return out + 2;
    }
    std::memcpy(out + 1, "u00", 3);
    out[4] = kHex[c >> 4];
    out[5] = kHex[c & 0xF];
    return out + 6;
}

bool JSONTextWriter::checkDepth(std::size_t depth) {
    if (depth > kJSONMaxNestingDepth)
        return fail("lists and maps nest deeper than " + std::to_string(kJSONMaxNestingDepth) + " levels");
    return true;
}

bool JSONTextWriter::writeArray(const Array& array, std::size_t depth) {
    if (!checkDepth(depth))
        return false;
    if (array.empty()) {
        append("[]");
        return true;
    }
    append('[');
    std::size_t start = used_;
    std::size_t count = array.size();
    std::size_t done = 0;
    for (const Object& item : array) {
        if (done != 0)
            append(',');
        newLine(depth);
        if (!writeValue(item, depth))
            return false;
        forecast(start, ++done, count);
    }
    newLine(depth - 1);
    append(']');
    return true;
}

bool JSONTextWriter::writeEntry(Dictionary::EntryRef entry, bool first, std::size_t depth) {
    if (!pretty_) {
        // The map's opening brace or the comma rides along with the key.
        if (!writeText(entry.first, first ? '{' : ',', ':'))
            return false;
    } else {
        if (!first)
            append(',');
        newLine(depth);
        if (!writeText(entry.first))
            return false;
        append(" : ");
    }
    return writeValue(entry.second, depth);
}

bool JSONTextWriter::writeDictionary(const Dictionary& dictionary, std::size_t depth) {
    if (!checkDepth(depth))
        return false;
    if (dictionary.empty()) {
        append("{}");
        return true;
    }
    if (pretty_)
        append('{');
    std::size_t start = used_;
    std::size_t count = dictionary.size();
    if (sorted_) {
        std::vector<Dictionary::Iterator> entries;
        entries.reserve(count);
        for (auto entry = dictionary.begin(); entry != dictionary.end(); ++entry)
            entries.push_back(entry);
        std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->first < b->first; });
        for (std::size_t done = 0; done < count; ++done) {
            if (!writeEntry(*entries[done], done == 0, depth))
                return false;
            forecast(start, done + 1, count);
        }
    } else {
        std::size_t done = 0;
        for (Dictionary::EntryRef entry : dictionary) {
            if (!writeEntry(entry, done == 0, depth))
                return false;
            forecast(start, ++done, count);
        }
    }
    newLine(depth - 1);
    append('}');
    return true;
}

} // namespace foundation
