#pragma once

#include <cstdint>

namespace json {

/// The domain of every error a JSON value carries.
inline constexpr const char* errorDomain = "TolveyJSONErrorDomain";

inline constexpr std::int64_t errorUnsupportedType = 999;
inline constexpr std::int64_t errorIndexOutOfBounds = 900;
inline constexpr std::int64_t errorWrongType = 901;
inline constexpr std::int64_t errorKeyNotFound = 500;

} // namespace json
