#pragma once

#include "platform/foundation/Object.h"

#include "json/Type.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace json {

class JSON;

/// Walks the (key, value) pairs of a JSON value once, over its own copy of the payload.
class JSONGenerator {
public:
    /// Made by JSON::generate.
    JSONGenerator(Type type, const foundation::Array& array, const foundation::Dictionary& dictionary);

    /// The next pair, or none once every pair was given (and on every later call).
    std::optional<std::pair<std::string, JSON>> next();

    Type type() const { return type_; }
    /// The key number of the next list element.
    std::int64_t arrayIndex() const { return arrayIndex_; }

private:
    struct ArrayGenerate {
        foundation::Array array;
        std::size_t position = 0;
    };
    struct DictionaryGenerate {
        foundation::Dictionary dictionary;
        std::size_t position = 0;
    };

    Type type_;
    std::optional<DictionaryGenerate> dictionaryGenerate_;
    std::optional<ArrayGenerate> arrayGenerate_;
    std::int64_t arrayIndex_ = 0;
};

} // namespace json
