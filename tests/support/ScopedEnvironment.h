/*
 * Saves a variable's old value on construction, changes it, and puts it back on destruction;
 * objects for the same name must end in reverse order.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

/// Sets an environment variable (none: removes it) for one test and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* saved = std::getenv(name)) {
            // Copied, because setenv may invalidate the pointer from getenv. A variable set to
            // empty text counts as set and is restored so.
            saved_ = saved;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Not copied: the text must outlive this object.
    const char* name_;
    std::optional<std::string> saved_;
};

} // namespace test_support
