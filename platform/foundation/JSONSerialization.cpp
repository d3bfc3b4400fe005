#include "platform/foundation/JSONSerialization.h"

#include "platform/foundation/DocumentArena.h"
#include "platform/foundation/JSONTextReader.h"
#include "platform/foundation/JSONTextWriter.h"
#include "platform/foundation/KeyList.h"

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

// The capacity of 0 reserves no document space yet; the parser grows its buffers when it parses. A
// null result is no error for callers, as `readFast` then leaves the text to the strict reader.
std::unique_ptr<simdjson::dom::parser> makeParser() {
    auto parser = std::make_unique<simdjson::dom::parser>();
    // The fast parser's own depth limit is ours, so it never accepts what the slow path refuses.
    if (parser->allocate(0, kJSONMaxNestingDepth) != simdjson::SUCCESS)
        return nullptr;
    return parser;
}

// One parser per thread lets threads read at the same time without a lock. Elements it returns
// point into its buffers and are overwritten by its next parse, so they must be converted before
// that.
simdjson::dom::parser* reusedParser() {
    thread_local std::unique_ptr<simdjson::dom::parser> parser = makeParser();
    return parser.get();
}

// The tape counts the children of a list or map up to this; beyond it they must be counted.
constexpr std::uint64_t kSaturatedCount = 0xFFFFFF;

char tapeType(std::uint64_t word) {
    return static_cast<char>(word >> 56);
}

// The index just past the value whose first word is at `i`: a list or map ends where its first word says, a
// number takes the next word too.
std::size_t pastTapeValue(const std::uint64_t* tape, std::size_t i) {
    switch (tapeType(tape[i])) {
    case '[':
    case '{':
        return static_cast<std::uint32_t>(tape[i]);
    case 'l':
    case 'u':
    case 'd':
        return i + 2;
    default:
        return i + 1;
    }
}

std::string_view tapeText(const std::uint8_t* strings, std::uint64_t word) {
    const std::uint8_t* at = strings + (word & simdjson::internal::JSON_VALUE_MASK);
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
}

// Builds the object graph of a parsed document in one walk over the parser's tape, with a stack of the lists
// and maps still open. Every list, map and long text goes into the arena, where the nodes hold no references.
class TapeGraphBuilder {
public:
    TapeGraphBuilder(const simdjson::dom::parser& parser, DocumentArena& arena)
        : tape_(parser.doc.tape.get()), strings_(parser.doc.string_buf.get()), arena_(arena) {
        // Room for a usual document at once, so a small one is not read at the pace of growing vectors; the
        // stack of keys keeps its room from one document to the next.
        open_.reserve(16);
        keys_.clear();
    }

    Object build() {
        Object root;
        // The root's first word gives the index just past its last word, which closes the document.
        const std::size_t end = payloadAt(0) - 1;
        Object* slot = &root;
        for (std::size_t i = 1; i < end; ++i) {
            if (!open_.empty()) {
                Container& container = open_.back();
                const char type = typeAt(i);
                if (type == ']' || type == '}') {
                    close(container);
                    open_.pop_back();
                    continue;
                }
                if (container.owner)
                    keys_.push_back(textAt(i++));
                slot = container.next++;
            }
            i = place(i, slot);
        }
        return root;
    }

private:
    // A list or map being filled: where its next node goes, and for a map the node that gets it once its
    // entries are all in, and where its keys start on the stack of keys.
    struct Container {
        Container(Object* first, Object* map, DocumentArena::Place at, std::size_t keysFrom)
            : next(first), owner(map), place(at), firstKey(keysFrom) {}
        Object* next;
        Object* owner;
        DocumentArena::Place place;
        std::size_t firstKey;
    };

    char typeAt(std::size_t i) const { return tapeType(tape_[i]); }
    std::uint64_t payloadAt(std::size_t i) const { return tape_[i] & simdjson::internal::JSON_VALUE_MASK; }
    // The index just past the word that closes the list or map opening at `i`.
    std::size_t pastCloseOf(std::size_t i) const { return static_cast<std::uint32_t>(tape_[i]); }

    // Puts the value at tape index `i` into `slot`; returns the index of its last word.
    std::size_t place(std::size_t i, Object* slot) {
        switch (typeAt(i)) {
        case '[':
            return openList(i, slot);
        case '{':
            return openMap(i, slot);
        case '"':
            placeText(i, slot);
            return i;
        case 'l':
            new (slot) Object(Number::withLongLong(static_cast<std::int64_t>(tape_[i + 1])));
            return i + 1;
        case 'u':
            new (slot) Object(Number::withUnsignedLongLong(tape_[i + 1]));
            return i + 1;
        case 'd': {
            double value;
            std::memcpy(&value, &tape_[i + 1], sizeof value);
            new (slot) Object(Number::withDouble(value));
            return i + 1;
        }
        case 't':
            new (slot) Object(Number::withBool(true));
            return i;
        case 'f':
            new (slot) Object(Number::withBool(false));
            return i;
        default:
            new (slot) Object();
            return i;
        }
    }

    std::size_t openList(std::size_t i, Object* slot) {
        std::size_t count = countAt(i);
        if (count == 0) {
            new (slot) Object(Array());
            return pastCloseOf(i) - 1;
        }
        DocumentArena::Place place = arena_.allocate(count * sizeof(Object), alignof(Object));
        new (slot) Object(Array::placedIn(place.chunk, place.offset, static_cast<std::uint32_t>(count)));
        open_.emplace_back(reinterpret_cast<Object*>(place.address), nullptr, place, 0);
        return i;
    }

    std::size_t openMap(std::size_t i, Object* slot) {
        std::size_t count = countAt(i);
        if (count == 0) {
            new (slot) Object(Dictionary());
            return pastCloseOf(i) - 1;
        }
        DocumentArena::Place place = arena_.allocate(Dictionary::placedBytes(count), alignof(Object));
        new (slot) Object();
        open_.emplace_back(Dictionary::placedValues(place.address), slot, place, keys_.size());
        return i;
    }

    // A map becomes a node once its entries are in, as its keys pick its key list, and merging repeated
    // keys may shorten it. Its keys are the last on the stack, above those of the maps holding it.
    void close(const Container& container) {
        if (!container.owner)
            return;
        new (container.owner)
            Object(Dictionary::placedIn(container.place.chunk, container.place.offset,
                                        std::span(keys_).subspan(container.firstKey), lists_));
        keys_.resize(container.firstKey);
    }

    // The number of elements (or of entries) of the list or map opening at `i`. The tape counts up to a
    // limit; beyond it the children are counted, stepping over nested lists and maps.
    std::size_t countAt(std::size_t i) const {
        std::size_t count = (tape_[i] >> 32) & kSaturatedCount;
        if (count < kSaturatedCount)
            return count;
        const std::size_t close = pastCloseOf(i) - 1;
        count = 0;
        for (std::size_t child = i + 1; child < close; ++count)
            child = pastTapeValue(tape_, child);
        return typeAt(i) == '{' ? count / 2 : count;
    }

    std::string_view textAt(std::size_t i) const { return tapeText(strings_, tape_[i]); }

    // A short text is made in its node from the parser's string buffer, which keeps room past its last
    // string.
    void placeText(std::size_t i, Object* slot) {
        static_assert(simdjson::SIMDJSON_PADDING >= Text::kInPlaceLength);
        std::string_view bytes = textAt(i);
        if (bytes.size() <= Text::kInPlaceLength)
            new (slot) Object(Text::RoomyBytes{bytes.data(), bytes.size()});
        else
            new (slot) Object(Text::placedCopy(arena_, bytes));
    }

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    DocumentArena& arena_;
    std::vector<Container> open_;
    KeyListCache lists_{arena_};
    static std::vector<std::string_view>& keyStack() {
        thread_local std::vector<std::string_view> keys;
        return keys;
    }
    std::vector<std::string_view>& keys_ = keyStack();
};

// The keys of the map that opens at `start` on the tape, in their order; a list or map under a key is passed
// over to the word after its end.
void tapeKeys(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t start,
              std::vector<std::string_view>& keys) {
    keys.clear();
    for (std::size_t i = start + 1; tapeType(tape[i]) != '}'; i = pastTapeValue(tape, i + 1))
        keys.push_back(tapeText(strings, tape[i]));
}

// The bytes the graph of the parsed document takes in an arena, read off the parser's tape: a node per list
// element, a map's values, the key lists its maps do not share, and the texts too long to be held in place,
// all in whole words. Counting stops at `enough`; a list too long for the tape to count has already reached
// it.
std::size_t arenaBytesFor(const simdjson::dom::parser& parser, std::size_t enough) {
    const std::uint64_t* tape = parser.doc.tape.get();
    const std::uint8_t* strings = parser.doc.string_buf.get();
    const std::size_t end = tape[0] & simdjson::internal::JSON_VALUE_MASK;
    // The builder takes a map's key list once its values are in, so the lists are met here at each map's
    // end, in the same order, and the sizer shares exactly what the builder will.
    // The sizer's room is kept by each thread from one document to the next, as its parser is.
    thread_local KeyListSizer lists;
    thread_local std::vector<std::size_t> openMaps;
    thread_local std::vector<std::string_view> keys;
    lists.clear();
    openMaps.clear();
    std::size_t bytes = 0;
    // Keys live in key lists: the walk meets them again as texts, and must not count them twice.
    std::size_t keyBytes = 0;
    for (std::size_t i = 1; i < end && bytes < enough + keyBytes; ++i) {
        const std::uint64_t word = tape[i];
        switch (tapeType(word)) {
        case '[':
        case '{': {
            const std::uint64_t count = (word >> 32) & kSaturatedCount;
            if (count == kSaturatedCount)
                return enough;
            if (tapeType(word) == '[') {
                bytes += count * sizeof(Object);
                break;
            }
            openMaps.push_back(i);
            if (count != 0)
                bytes += Dictionary::placedBytes(count);
            break;
        }
        case '}': {
            tapeKeys(tape, strings, openMaps.back(), keys);
            openMaps.pop_back();
            if (keys.empty())
                break;
            bytes += lists.bytesFor(keys);
            for (std::string_view key : keys)
                keyBytes += Text::placedBytes(key.size());
            break;
        }
        case '"':
            bytes += Text::placedBytes(tapeText(strings, word).size());
            break;
        case 'l':
        case 'u':
        case 'd':
            ++i; // the number is the next word
            break;
        default:
            break;
        }
    }
    return bytes - std::min(bytes, keyBytes);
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
    DocumentArena* arena = DocumentArena::make(arenaBytesFor(*parser, DocumentArena::kChunkSize));
    Object object = TapeGraphBuilder(*parser, *arena).build();
    // The arena's first reference passes to the top-level value, which is in the arena exactly when anything
    // is.
    if (arena->isEmpty())
        arena->release();
    return object;
}

// Gives the position reported for a refused fragment: for "  42" it is 2. A text of white space
// alone gives 0.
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
    // Tested after parsing, so malformed text is reported as a syntax error at its own position,
    // and this message appears only for valid JSON such as a lone number.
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
    // Views the string's bytes without copying them; the text must stay unchanged until the call
    // returns.
    return JSONObjectWithData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        options, error);
}

// Does a complete trial write and discards the text, so it costs about as much as writing.
// Fragments are refused here whatever options a later write would use.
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
        // Text produced before the failure stays in the writer and is dropped with it, so callers
        // get a complete document or none.
        if (error)
            *error = writeError(writer.errorReason());
        return std::nullopt;
    }
    // `output()` returns a reference to the buffer, so it is moved out instead of copied; the
    // writer is not used afterwards.
    return std::move(writer.output());
}

} // namespace foundation
