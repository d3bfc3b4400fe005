/*
 * Small text utilities: a character count by grapheme cluster, URL conversion and random
 * alphanumeric strings.
 */
#include "styled/TextHelpers.h"

#include "platform/foundation/TextGraphemes.h"

#include <random>

namespace styled {

namespace {

constexpr std::string_view kAlphanumerics = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

std::int64_t characterCount(std::string_view text) {
    return static_cast<std::int64_t>(foundation::graphemeClusterCount(text));
}

std::optional<foundation::URL> asURL(std::string_view text) {
    return foundation::URL::withString(text);
}

std::string randomAlphanumericString(std::int64_t length) {
    // This test must precede the cast for reserve, where a negative length would become a huge
    // unsigned size.
    if (length <= 0)
        return {};
    // The system's entropy source on every call, so no sequence repeats from run to run.
    std::random_device device;
    // The upper bound is inclusive: 62 characters give indices 0 to 61, each equally likely.
    std::uniform_int_distribution<std::size_t> index(0, kAlphanumerics.size() - 1);
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    for (std::int64_t i = 0; i < length; ++i)
        text.push_back(kAlphanumerics[index(device)]);
    return text;
}

} // namespace styled
