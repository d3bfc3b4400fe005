#include "platform/foundation/JSONSerialization.h"

#include "platform/foundation/DocumentArena.h"
#include "platform/foundation/JSONTextReader.h"
#include "platform/foundation/JSONTextWriter.h"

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
