/*
 * Keeps header fields as an ordered list and finds them by comparing names in lower case. Fields
 * enter in two ways: set checks and replaces, while appendReceivedLine takes what arrived and
 * keeps repeats. After a repeated field, value sees the first one and fields() shows them all.
 */
#include "platform/net/HTTPHeaderFields.h"

#include <algorithm>
#include <cctype>

namespace net {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal is given no end for b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool HTTPHeaderFields::isValidName(std::string_view name) {
    if (name.empty())
        return false;
    // The token characters of HTTP field names.
    static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Refuses control characters, the space, DEL and every non-ASCII byte.
        return byte <= 0x20 || byte >= 0x7F || kSeparators.find(c) != std::string_view::npos;
    });
}

bool HTTPHeaderFields::isValidValue(std::string_view value) {
    // The explicit length of 3 keeps the NUL in the search set; without it the view would end
    // before that character.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool HTTPHeaderFields::set(std::string_view name, std::string_view value) {
    if (!isValidName(name) || !isValidValue(value))
        return false;
    // A replaced field moves to the end and takes the new spelling, so setting "accept" removes
    // "Accept".
    std::erase_if(fields_, [&](const Field& field) { return equalIgnoringCase(field.first, name); });
    fields_.emplace_back(std::string(name), std::string(trimmed(value)));
    return true;
}

std::optional<std::string> HTTPHeaderFields::value(std::string_view name) const {
    for (const Field& field : fields_) {
        if (equalIgnoringCase(field.first, name))
            return field.second;
    }
    return std::nullopt;
}

void HTTPHeaderFields::appendReceivedLine(std::string_view line) {
    // Only the first colon splits, so "Host: a:80" gives the value "a:80".
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    std::string_view name = trimmed(line.substr(0, colon));
    if (name.empty())
        return;
    fields_.emplace_back(std::string(name), std::string(trimmed(line.substr(colon + 1))));
}

} // namespace net
