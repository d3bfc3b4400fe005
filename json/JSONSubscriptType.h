#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace json {

/// One step of a path into a JSON value: a map key (text) or a list index (signed platform word).
class JSONSubscriptType {
public:
    JSONSubscriptType(std::string key) : step_(std::move(key)) {}
    JSONSubscriptType(const char* key) : step_(std::string(key)) {}
    JSONSubscriptType(std::string_view key) : step_(std::string(key)) {}
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>) JSONSubscriptType(Integer index)
        : step_(static_cast<std::int64_t>(index)) {}

    bool isKey() const { return std::holds_alternative<std::string>(step_); }
    /// Only meaningful when isKey().
    const std::string& key() const { return std::get<std::string>(step_); }
    /// Only meaningful when !isKey().
    std::int64_t index() const { return std::get<std::int64_t>(step_); }

private:
    std::variant<std::string, std::int64_t> step_;
};

} // namespace json
