#include "platform/foundation/JSONTextWriter.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/JSONTextReader.h"

#include <algorithm>
#include <array>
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

// Whether one of the eight bytes of `word` is below 0x20, a quote or a backslash (exact for "any", which
// is all the scan asks).
bool needsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    auto hasZeroByte = [](std::uint64_t value) { return (value - kOnes) & ~value & kHighs; };
    return ((word - kOnes * 0x20) & ~word & kHighs) | hasZeroByte(word ^ (kOnes * '"')) |
           hasZeroByte(word ^ (kOnes * '\\'));
}

} // namespace

JSONTextWriter::JSONTextWriter(unsigned options)
    : pretty_(options & JSONWritingOptions::PrettyPrinted),
      sorted_(options & JSONWritingOptions::SortedKeys) {}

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
    if (number.isBoolean()) {
        append(number.boolValue() ? "true" : "false");
        return true;
    }
    if (number.isFloatingPoint() && !std::isfinite(number.doubleValue()))
        return fail("NaN and infinite numbers have no JSON form");
    char* first = room(Number::kMaximumDecimalLength);
    used_ += static_cast<std::size_t>(number.writeDecimal(first) - first);
    return true;
}

// Runs of eight bytes that need no escape are passed over a word at a time. The UTF-8 check runs only
// when the scan met a byte beyond ASCII. A failed check fails the whole document, so what was written
// before it does not matter.
bool JSONTextWriter::writeText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    append('"');
    std::size_t run = 0;
    std::uint64_t seen = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        for (std::uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            seen |= word;
            if (needsEscape(word))
                break;
        }
        for (std::size_t stop = std::min(text.size(), i + sizeof(std::uint64_t)); i < stop; ++i) {
            auto c = static_cast<unsigned char>(text[i]);
            seen |= c;
            char escape = kEscapes[c];
            if (escape == 0)
                continue;
            append(text.substr(run, i - run));
            run = i + 1;
            append('\\');
            if (escape != 'u') {
                append(escape);
                continue;
            }
            append("u00");
            append(kHex[c >> 4]);
            append(kHex[c & 0xF]);
        }
    }
    if ((seen & 0x8080808080808080) && !simdjson::validate_utf8(text.data(), text.size()))
        return fail("a text is not valid UTF-8");
    append(text.substr(run));
    append('"');
    return true;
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
    bool first = true;
    for (const Object& item : array) {
        if (!first)
            append(',');
        first = false;
        newLine(depth);
        if (!writeValue(item, depth))
            return false;
    }
    newLine(depth - 1);
    append(']');
    return true;
}

bool JSONTextWriter::writeDictionary(const Dictionary& dictionary, std::size_t depth) {
    if (!checkDepth(depth))
        return false;
    if (dictionary.empty()) {
        append("{}");
        return true;
    }
    append('{');
    bool first = true;
    auto writeEntry = [this, &first, depth](const Dictionary::Entry& entry) {
        if (!first)
            append(',');
        first = false;
        newLine(depth);
        if (!writeText(entry.first))
            return false;
        append(pretty_ ? " : " : ":");
        return writeValue(entry.second, depth);
    };
    if (sorted_) {
        std::vector<const Dictionary::Entry*> entries;
        entries.reserve(dictionary.size());
        for (const Dictionary::Entry& entry : dictionary)
            entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (const Dictionary::Entry* entry : entries) {
            if (!writeEntry(*entry))
                return false;
        }
    } else {
        for (const Dictionary::Entry& entry : dictionary) {
            if (!writeEntry(entry))
                return false;
        }
    }
    newLine(depth - 1);
    append('}');
    return true;
}

} // namespace foundation
