#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace json {

/// The kind of a JSON value; the raw values are stable and form the hash.
enum class Type : std::int64_t {
    Number = 0,
    String = 1,
    Bool = 2,
    Array = 3,
    Dictionary = 4,
    Null = 5,
    Unknown = 6,
};

/// The kind with this raw value, or none outside 0...6.
constexpr std::optional<Type> typeWithRawValue(std::int64_t rawValue) {
    if (rawValue < static_cast<std::int64_t>(Type::Number) ||
        rawValue > static_cast<std::int64_t>(Type::Unknown))
        return std::nullopt;
    return static_cast<Type>(rawValue);
}

constexpr std::int64_t rawValue(Type type) {
    return static_cast<std::int64_t>(type);
}

} // namespace json

template <> struct std::hash<json::Type> {
    std::size_t operator()(json::Type type) const noexcept {
        return static_cast<std::size_t>(json::rawValue(type));
    }
};
