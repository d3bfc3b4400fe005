// Any bytes: reading a JSON value never crashes, with or without fragments, and every accepted document
// writes back to bytes that read again into an equal value.
#include "json/JSON.h"
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// A scalar is no document on its own, so it makes the round trip inside a list.
json::JSON asDocument(const json::JSON& value) {
    if (value.type() == json::Type::Array || value.type() == json::Type::Dictionary)
        return value;
    return json::JSON::array({value});
}

void checkRoundTrip(const json::JSON& value) {
    json::JSON document = asDocument(value);
    for (unsigned options : {0u, 1u}) {
        foundation::ErrorPtr error;
        std::optional<foundation::Data> bytes = document.serializedData(options, &error);
        check(bytes.has_value() && !error);
        json::JSON again = json::JSON::initWithData(*bytes, 0);
        check(again == document);
    }
}

// The read-only surface must hold up on whatever the document contains.
void walk(const json::JSON& value) {
    check(value.serializedString().has_value());
    json::JSONGenerator generator = value.generate();
    std::int64_t pairs = 0;
    while (std::optional<json::JSON::Element> pair = generator.next()) {
        check(pair->second.type() != json::Type::Unknown);
        check(pair->second == value.elementAt(value.startIndex()).second || pairs > 0);
        ++pairs;
    }
    check(pairs == value.count());
    (void)value.subscriptPath(0, "key", -1).error();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::span<const std::uint8_t> data(bytes, size);
    foundation::ErrorPtr strictError;
    json::JSON strict = json::JSON::initWithData(data, 0, &strictError);
    foundation::ErrorPtr fragmentError;
    json::JSON fragments = json::JSON::initWithData(data, 4, &fragmentError);
    check(!strict.error() && !fragments.error());

    if (!strictError) {
        check(strict.type() == json::Type::Array || strict.type() == json::Type::Dictionary);
        check(!fragmentError && strict == fragments);
    }
    if (fragmentError) {
        check(fragments.type() == json::Type::Null);
        return 0;
    }
    checkRoundTrip(fragments);
    walk(fragments);
    return 0;
}
