/*
 * Helpers for the services tests: a scoped override for environment variables, a fresh temporary
 * directory, and a reader that returns a whole file as text.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace servicestest {

/// Sets (or, with none, unsets) an environment variable for the test's lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, since setting the variable can invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string makeTemporaryDirectory() {
    // mkdtemp replaces the six X characters in place, hence the writable local string.
    std::string pattern = ::testing::TempDir() + "services-XXXXXX";
    return mkdtemp(pattern.data());
}

inline std::string contentsOf(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace servicestest
