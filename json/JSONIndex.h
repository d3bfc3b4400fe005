#pragma once

#include "json/Type.h"
#include <cstddef>
#include <cstdint>
#include <optional>

namespace json {

/// A position in a JSON value seen as a collection: a list position, a map position or, for a value that
/// is no container, the one position of kind Unknown.
class JSONIndex {
public:
    static JSONIndex arrayPosition(std::int64_t index) { return JSONIndex(index, std::nullopt, Type::Array); }
    static JSONIndex dictionaryPosition(std::size_t position) {
        return JSONIndex(std::nullopt, position, Type::Dictionary);
    }
    static JSONIndex unknownPosition() { return JSONIndex(std::nullopt, std::nullopt, Type::Unknown); }

    const std::optional<std::int64_t>& arrayIndex() const { return arrayIndex_; }
    /// The place in the map's insertion order.
    const std::optional<std::size_t>& dictionaryIndex() const { return dictionaryIndex_; }
    Type type() const { return type_; }

    JSONIndex successor() const;
    /// Advances in place.
    JSONIndex& operator++();

    // Positions of different kinds are unrelated: every comparison is false.
    friend bool operator==(const JSONIndex& left, const JSONIndex& right);
    friend bool operator<(const JSONIndex& left, const JSONIndex& right);
    friend bool operator<=(const JSONIndex& left, const JSONIndex& right);
    friend bool operator>=(const JSONIndex& left, const JSONIndex& right);
    friend bool operator>(const JSONIndex& left, const JSONIndex& right);

private:
    JSONIndex(std::optional<std::int64_t> arrayIndex, std::optional<std::size_t> dictionaryIndex, Type type)
        : arrayIndex_(arrayIndex), dictionaryIndex_(dictionaryIndex), type_(type) {}

    std::optional<std::int64_t> arrayIndex_;
    std::optional<std::size_t> dictionaryIndex_;
    Type type_;
};

} // namespace json
