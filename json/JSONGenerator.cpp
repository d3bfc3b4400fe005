/*
 * Steps through a JSON value's children one pair per call: the constructor fills one of two
 * cursors, and next() reads from it and advances it. A list child is keyed by its index as text, a
 * map child by its own key, and kinds other than these two yield nothing.
 */
#include "json/JSONGenerator.h"

#include "json/JSON.h"

namespace json {

JSONGenerator::JSONGenerator(Type type, const foundation::Array& array,
                             const foundation::Dictionary& dictionary)
    : type_(type) {
    // Scalars get the map cursor too; it stays unread, because next() tests type_ before it
    // dereferences either optional.
    if (type == Type::Array)
        arrayGenerate_ = ArrayGenerate{array};
    else
        dictionaryGenerate_ = DictionaryGenerate{dictionary};
}

std::optional<std::pair<std::string, JSON>> JSONGenerator::next() {
    if (type_ == Type::Array) {
        ArrayGenerate& generate = *arrayGenerate_;
        if (generate.position >= generate.array.size())
            return std::nullopt;
        const foundation::Object& element = generate.array[generate.position++];
        return std::pair{std::to_string(arrayIndex_++), JSON::initWithObject(element)};
    }
    if (type_ == Type::Dictionary) {
        DictionaryGenerate& generate = *dictionaryGenerate_;
        if (generate.position >= generate.dictionary.size())
            return std::nullopt;
        const auto& [key, value] =
            *(generate.dictionary.begin() + static_cast<std::ptrdiff_t>(generate.position++));
        return std::pair{key, JSON::initWithObject(value)};
    }
    return std::nullopt;
}

} // namespace json
