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
// and the nodes inside it hold no references; without one (a document too large for it), each gets a block
// of its own.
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
        std::uint32_t offset = arena_->allocate(bytes.size(), 1);
        std::memcpy(arena_->at(offset), bytes.data(), bytes.size());
        return Text::placedIn(arena_, offset, static_cast<std::uint32_t>(bytes.size()));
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
        std::uint32_t offset = arena_->allocate(count * sizeof(Object), alignof(Object));
        auto* items = reinterpret_cast<Object*>(arena_->at(offset));
        for (simdjson::dom::element item : array)
            new (items++) Object(build(item));
        return Array::placedIn(arena_, offset, static_cast<std::uint32_t>(count));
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
        std::uint32_t offset = arena_->allocate(Dictionary::placedBytes(count), alignof(Dictionary::Entry));
        auto* entries = reinterpret_cast<Dictionary::Entry*>(arena_->at(offset));
        for (simdjson::dom::key_value_pair field : object)
            new (entries++) Dictionary::Entry(text(field.key), build(field.value));
        return Dictionary::placedIn(arena_, offset, static_cast<std::uint32_t>(count));
    }

    DocumentArena* arena_;
};

// An arena large enough for the graph of the parsed document: per word of the parser's tape at most 24 bytes
// of nodes (a map entry of 32 bytes and its share of the index cover a key and a value, two words) and
// alignment, and the long texts, which are never longer than in the document. None when too large.
DocumentArena* arenaFor(const simdjson::dom::parser& parser, std::size_t documentSize) {
    const std::uint64_t root = parser.doc.tape[0];
    if ((root >> 56) != 'r')
        return nullptr;
    const std::uint64_t words = (root & simdjson::internal::JSON_VALUE_MASK) + 1;
    const std::uint64_t capacity = 32 * words + documentSize + 64;
    return capacity > DocumentArena::kMaximumCapacity ? nullptr : DocumentArena::make(capacity);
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
    DocumentArena* arena = arenaFor(*parser, text.size());
    Object object = GraphBuilder(arena).build(root);
    if (arena) {
        // The arena's first reference passes to the top-level value, which is in the arena exactly when
        // anything is.
        if (arena->isEmpty())
            arena->release();
        else
            arena->shrinkToFit();
    }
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
    Data& output() { return out_; }
    const std::string& errorReason() const { return errorReason_; }

private:
    bool fail(std::string reason) {
        errorReason_ = std::move(reason);
        return false;
    }

    void append(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    void append(char c) { out_.push_back(static_cast<std::uint8_t>(c)); }

    void newLine(std::size_t depth) {
        if (!pretty_)
            return;
        append('\n');
        out_.insert(out_.end(), depth * 2, static_cast<std::uint8_t>(' '));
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
        char decimal[Number::kMaximumDecimalLength];
        append(std::string_view(decimal, number.writeDecimal(decimal)));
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

    // Most texts are short and plain ASCII: the UTF-8 check runs only when the scan met a byte beyond it. A
    // failed check fails the whole document, so what was written before it does not matter.
    bool writeText(std::string_view text) {
        static constexpr char kHex[] = "0123456789abcdef";
        append('"');
        std::size_t run = 0;
        unsigned char seen = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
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
        if ((seen & 0x80) && !simdjson::validate_utf8(text.data(), text.size()))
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
