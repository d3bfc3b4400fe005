// Any bytes: reading never crashes, the fast and the slow reader agree (numbers in kind too), and every
// accepted document writes back (compact and pretty) to text that reads again to an equal object.
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/JSONTextReader.h"

#include <cstdlib>
#include <string_view>

using namespace foundation;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Equality compares numbers by value; both readers must also give each number the same kind.
bool sameNumberKinds(const Object& a, const Object& b) {
    if (a.number())
        return a.number()->encoding() == b.number()->encoding();
    if (a.array()) {
        for (std::size_t i = 0; i < a.array()->size(); ++i) {
            if (!sameNumberKinds((*a.array())[i], (*b.array())[i]))
                return false;
        }
    }
    if (a.dictionary()) {
        for (const auto& [key, value] : *a.dictionary()) {
            if (!sameNumberKinds(value, *b.dictionary()->find(key)))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::span<const std::uint8_t> data(bytes, size);
    ErrorPtr error;
    std::optional<Object> object =
        JSONSerialization::JSONObjectWithData(data, JSONReadingOptions::FragmentsAllowed, &error);

    JSONTextReader reader(std::string_view(reinterpret_cast<const char*>(bytes), size));
    std::optional<Object> slow = reader.read();
    check(object.has_value() == slow.has_value());
    if (!object) {
        check(error && error->code() == 3840);
        return 0;
    }
    check(*object == *slow && sameNumberKinds(*object, *slow));

    for (unsigned options :
         {0u, unsigned(JSONWritingOptions::PrettyPrinted | JSONWritingOptions::SortedKeys)}) {
        std::optional<Data> written =
            JSONSerialization::dataWithJSONObject(*object, options | JSONWritingOptions::FragmentsAllowed);
        check(written.has_value());
        std::optional<Object> again =
            JSONSerialization::JSONObjectWithData(*written, JSONReadingOptions::FragmentsAllowed);
        check(again && *again == *object);
    }
    return 0;
}
