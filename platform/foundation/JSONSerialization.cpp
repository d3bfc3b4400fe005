#include "platform/foundation/JSONSerialization.h"

#include "platform/foundation/DocumentArena.h"
#include "platform/foundation/JSONTextReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <simdjson.h>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace foundation {

namespace {

// The usual code for "the data couldn't be read/written because it isn't in the correct format".
constexpr std::int64_t kPropertyListReadCorruptError = 3840;

// Documents above this size get a parser of their own, so the reused one never pins a huge buffer.
constexpr std::size_t kReusedParserCapacity = 16 * 1024 * 1024;

ErrorPtr readError(std::size_t offset, const std::string& reason) {
    return Error::make(kCocoaErrorDomain, kPropertyListReadCorruptError,
                       "JSON text is not valid at byte " + std::to_string(offset) + ": " + reason + ".");
}

ErrorPtr writeError(const std::string& reason) {
    return Error::make(kCocoaErrorDomain, kPropertyListReadCorruptError,
                       "JSON text cannot be written: " + reason + ".");
}

std::unique_ptr<simdjson::dom::parser> makeParser() {
    auto parser = std::make_unique<simdjson::dom::parser>();
    // The fast parser's own depth limit is ours, so it never accepts what the slow path refuses.
    if (parser->allocate(0, kJSONMaxNestingDepth) != simdjson::SUCCESS)
        return nullptr;
    return parser;
}

simdjson::dom::parser* reusedParser() {
    thread_local std::unique_ptr<simdjson::dom::parser> parser = makeParser();
    return parser.get();
}

// Builds the object graph of a parsed document. With an arena, every list, map and long text goes into it
// and the nodes inside it hold no references; without one (a list too long for the tape to count), each gets
// a block of its own.
class GraphBuilder {
public:
    explicit GraphBuilder(DocumentArena* arena) : arena_(arena) {}

    Object build(simdjson::dom::element element) {
        using Type = simdjson::dom::element_type;
        switch (element.type()) {
        case Type::ARRAY:
            return buildArray(element.get_array().value_unsafe());
        case Type::OBJECT:
            return buildDictionary(element.get_object().value_unsafe());
        case Type::INT64:
            return Number::withLongLong(element.get_int64().value_unsafe());
        case Type::UINT64:
            return Number::withUnsignedLongLong(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return Number::withDouble(element.get_double().value_unsafe());
        case Type::STRING:
            return text(element.get_string().value_unsafe());
        case Type::BOOL:
            return Number::withBool(element.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            break;
        }
        return Object();
    }

private:
    Text text(std::string_view bytes) {
        if (!arena_ || bytes.size() <= Text::kInPlaceLength)
            return Text(bytes);
        DocumentArena::Place place = arena_->allocate(bytes.size(), 1);
        std::memcpy(place.address, bytes.data(), bytes.size());
        return Text::placedIn(place.chunk, place.offset, static_cast<std::uint32_t>(bytes.size()));
    }

    Object buildArray(simdjson::dom::array array) {
        std::size_t count = array.size();
        if (!arena_) {
            std::vector<Object> items;
            items.reserve(count);
            for (simdjson::dom::element item : array)
                items.push_back(build(item));
            return Array(std::move(items));
        }
        if (count == 0)
            return Array();
        DocumentArena::Place place = arena_->allocate(count * sizeof(Object), alignof(Object));
        auto* items = reinterpret_cast<Object*>(place.address);
        for (simdjson::dom::element item : array)
            new (items++) Object(build(item));
        return Array::placedIn(place.chunk, place.offset, static_cast<std::uint32_t>(count));
    }

    Object buildDictionary(simdjson::dom::object object) {
        std::size_t count = object.size();
        if (!arena_) {
            std::vector<Dictionary::Entry> entries;
            entries.reserve(count);
            for (simdjson::dom::key_value_pair field : object)
                entries.emplace_back(text(field.key), build(field.value));
            return Dictionary(std::move(entries));
        }
        if (count == 0)
            return Dictionary();
        DocumentArena::Place place =
            arena_->allocate(Dictionary::placedBytes(count), alignof(Dictionary::Entry));
        auto* entries = reinterpret_cast<Dictionary::Entry*>(place.address);
        for (simdjson::dom::key_value_pair field : object)
            new (entries++) Dictionary::Entry(text(field.key), build(field.value));
        return Dictionary::placedIn(place.chunk, place.offset, static_cast<std::uint32_t>(count));
    }

    DocumentArena* arena_;
};

// The bytes the graph of the parsed document takes in an arena, read off the parser's tape: a node per list
// element, a map's entries and index, the texts too long to be held in place, and alignment. Counting stops
// at `enough`. None for lists too long for the tape to give their length.
std::optional<std::size_t> arenaBytesFor(const simdjson::dom::parser& parser, std::size_t enough) {
    const std::uint64_t* tape = parser.doc.tape.get();
    const std::uint8_t* strings = parser.doc.string_buf.get();
    constexpr std::uint64_t kSaturatedCount = 0xFFFFFF;
    const std::size_t end = tape[0] & simdjson::internal::JSON_VALUE_MASK;
    std::size_t bytes = 0;
    for (std::size_t i = 1; i < end && bytes < enough; ++i) {
        const std::uint64_t word = tape[i];
        switch (static_cast<char>(word >> 56)) {
        case '[':
        case '{': {
            const std::uint64_t count = (word >> 32) & kSaturatedCount;
            if (count == kSaturatedCount)
                return std::nullopt;
            bytes += alignof(Object) - 1 +
                     (static_cast<char>(word >> 56) == '[' ? count * sizeof(Object)
                                                           : Dictionary::placedBytes(count));
            break;
        }
        case '"': {
            std::uint32_t length;
            std::memcpy(&length, strings + (word & simdjson::internal::JSON_VALUE_MASK), sizeof length);
            if (length > Text::kInPlaceLength)
                bytes += length;
            break;
        }
        case 'l':
        case 'u':
        case 'd':
            ++i; // the number is the next word
            break;
        default:
            break;
        }
    }
    return bytes;
}

std::optional<Object> readFast(std::string_view text) {
    // An empty span may carry a null pointer, which the parser must not see; the strict reader explains it.
    if (text.empty())
        return std::nullopt;
    std::unique_ptr<simdjson::dom::parser> ownParser;
    simdjson::dom::parser* parser = nullptr;
    if (text.size() <= kReusedParserCapacity) {
        parser = reusedParser();
    } else {
        ownParser = makeParser();
        parser = ownParser.get();
    }
    if (!parser)
        return std::nullopt;
    simdjson::dom::element root;
    if (parser->parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    std::optional<std::size_t> bytes = arenaBytesFor(*parser, DocumentArena::kChunkSize);
    DocumentArena* arena = bytes ? DocumentArena::make(*bytes) : nullptr;
    Object object = GraphBuilder(arena).build(root);
    // The arena's first reference passes to the top-level value, which is in the arena exactly when anything
    // is.
    if (arena && arena->isEmpty())
        arena->release();
    return object;
}

std::size_t firstNonWhiteSpace(std::string_view text) {
    std::size_t offset = text.find_first_not_of(" \t\r\n");
    return offset == std::string_view::npos ? 0 : offset;
}

bool isContainer(const Object& object) {
    return object.kind() == Object::Kind::Array || object.kind() == Object::Kind::Dictionary;
}

/// Writes the object graph as JSON text, refusing what JSON cannot hold.
class JSONTextWriter {
public:
    explicit JSONTextWriter(unsigned options)
        : pretty_(options & JSONWritingOptions::PrettyPrinted),
          sorted_(options & JSONWritingOptions::SortedKeys) {}

    bool write(const Object& object) { return writeValue(object, 0); }
    Data& output() {
        out_.resize(used_);
        return out_;
    }
    const std::string& errorReason() const { return errorReason_; }

private:
    bool fail(std::string reason) {
        errorReason_ = std::move(reason);
        return false;
    }

    // The output is sized a little ahead of what is written, so each piece is one copy into room already
    // there; its capacity grows by doubling, and the pages beyond are not touched before they are needed.
    char* room(std::size_t bytes) {
        if (used_ + bytes > out_.size()) {
            std::size_t wanted = used_ + bytes + kRoomAhead;
            if (wanted > out_.capacity())
                out_.reserve(std::max(2 * out_.capacity(), wanted));
            out_.resize(wanted);
        }
        return reinterpret_cast<char*>(out_.data()) + used_;
    }
    static constexpr std::size_t kRoomAhead = 4096;
    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void append(char c) {
        *room(1) = c;
        ++used_;
    }

    void newLine(std::size_t depth) {
        if (!pretty_)
            return;
        append('\n');
        std::memset(room(depth * 2), ' ', depth * 2);
        used_ += depth * 2;
    }

    bool writeValue(const Object& object, std::size_t depth) {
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

    bool writeNumber(const Number& number) {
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

    // The escape each byte needs: 0 none, 'u' the \u00XX form, otherwise the letter after the backslash.
    static constexpr std::array<char, 256> kEscapes = [] {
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
    static bool needsEscape(std::uint64_t word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighs = 0x8080808080808080;
        auto hasZeroByte = [](std::uint64_t value) { return (value - kOnes) & ~value & kHighs; };
        return ((word - kOnes * 0x20) & ~word & kHighs) | hasZeroByte(word ^ (kOnes * '"')) |
               hasZeroByte(word ^ (kOnes * '\\'));
    }

    // Runs of eight bytes that need no escape are passed over a word at a time. The UTF-8 check runs only
    // when the scan met a byte beyond ASCII. A failed check fails the whole document, so what was written
    // before it does not matter.
    bool writeText(std::string_view text) {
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

    bool checkDepth(std::size_t depth) {
        if (depth > kJSONMaxNestingDepth)
            return fail("lists and maps nest deeper than " + std::to_string(kJSONMaxNestingDepth) +
                        " levels");
        return true;
    }

    bool writeArray(const Array& array, std::size_t depth) {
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

    bool writeDictionary(const Dictionary& dictionary, std::size_t depth) {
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

    bool pretty_;
    bool sorted_;
    Data out_;
    std::size_t used_ = 0;
    std::string errorReason_;
};

} // namespace

std::optional<Object> JSONSerialization::JSONObjectWithData(std::span<const std::uint8_t> data,
                                                            unsigned options, ErrorPtr* error) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::optional<Object> object = readFast(text);
    if (!object) {
        // The slow reader accepts integers too wide for 64 bits and explains every other refusal.
        JSONTextReader reader(text);
        object = reader.read();
        if (!object) {
            if (error)
                *error = readError(reader.errorOffset(), reader.errorReason());
            return std::nullopt;
        }
    }
    if (!(options & JSONReadingOptions::FragmentsAllowed) && !isContainer(*object)) {
        if (error)
            *error = readError(firstNonWhiteSpace(text),
                               "the top level is not a list or map, and fragments are not allowed");
        return std::nullopt;
    }
    return object;
}

std::optional<Object> JSONSerialization::JSONObjectWithData(const std::string& text, unsigned options,
                                                            ErrorPtr* error) {
    return JSONObjectWithData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        options, error);
}

bool JSONSerialization::isValidJSONObject(const Object& object) {
    if (!isContainer(object))
        return false;
    JSONTextWriter writer(0);
    return writer.write(object);
}

std::optional<Data> JSONSerialization::dataWithJSONObject(const Object& object, unsigned options,
                                                          ErrorPtr* error) {
    if (!(options & JSONWritingOptions::FragmentsAllowed) && !isContainer(object)) {
        if (error)
            *error = writeError("the top level is not a list or map, and fragments are not allowed");
        return std::nullopt;
    }
    JSONTextWriter writer(options);
    if (!writer.write(object)) {
        if (error)
            *error = writeError(writer.errorReason());
        return std::nullopt;
    }
    return std::move(writer.output());
}

} // namespace foundation
