#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace foundation {

/// Options for JSONSerialization::JSONObjectWithData. The two mutable options change nothing here: every
/// container and text of the object graph is a value already.
struct JSONReadingOptions {
    enum : unsigned { MutableContainers = 1, MutableLeaves = 2, FragmentsAllowed = 4 };
};

/// Options for JSONSerialization::dataWithJSONObject.
struct JSONWritingOptions {
    enum : unsigned { PrettyPrinted = 1, SortedKeys = 2, FragmentsAllowed = 4 };
};

/// Converts between JSON text and the object graph.
class JSONSerialization {
public:
    /// none + *error on failure. Without FragmentsAllowed the top level must be a list or map.
    /// Errors: kCocoaErrorDomain, code 3840, "JSON text is not valid at byte N: ..." (N counts from 0).
    static std::optional<Object> JSONObjectWithData(std::span<const std::uint8_t> data, unsigned options = 0,
                                                    ErrorPtr* error = nullptr);
    static std::optional<Object> JSONObjectWithData(const std::string& text, unsigned options = 0,
                                                    ErrorPtr* error = nullptr);
    /// Only lists/maps at the top level (unless FragmentsAllowed); no NaN/infinity; only modelled kinds.
    static bool isValidJSONObject(const Object& object);
    static std::optional<Data> dataWithJSONObject(const Object& object, unsigned options = 0,
                                                  ErrorPtr* error = nullptr);
};

inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";

} // namespace foundation
