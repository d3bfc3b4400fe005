#pragma once

#include "platform/foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace foundation {

/// How a property value of type T travels as an Object (storyboard attributes, key-value coding).
/// Modules specialise it for their own value types (colours, rectangles, images...).
template <typename T> struct ValueConversion;

template <> struct ValueConversion<bool> {
    // Any non-zero number counts as true, as the object runtime's boolean setter reads it.
    static std::optional<bool> fromObject(const Object& object) {
        if (const Number* number = object.number())
            return number->boolValue();
        return std::nullopt;
    }
    static Object toObject(bool value) { return Number::withBool(value); }
};

template <> struct ValueConversion<float> {
    static std::optional<float> fromObject(const Object& object) {
        if (const Number* number = object.number())
            return number->floatValue();
        return std::nullopt;
    }
    static Object toObject(float value) { return Number::withFloat(value); }
};

template <> struct ValueConversion<double> {
    static std::optional<double> fromObject(const Object& object) {
        if (const Number* number = object.number())
            return number->doubleValue();
        return std::nullopt;
    }
    static Object toObject(double value) { return Number::withDouble(value); }
};

template <> struct ValueConversion<std::int64_t> {
    static std::optional<std::int64_t> fromObject(const Object& object) {
        if (const Number* number = object.number())
            return number->integerValue();
        return std::nullopt;
    }
    static Object toObject(std::int64_t value) { return Number::withInteger(value); }
};

template <> struct ValueConversion<std::string> {
    // A null text arrives as the empty text.
    static std::optional<std::string> fromObject(const Object& object) {
        if (object.isNull())
            return std::string();
        if (const auto* text = object.string())
            return *text;
        return std::nullopt;
    }
    static Object toObject(const std::string& value) { return Object(value); }
};

} // namespace foundation
