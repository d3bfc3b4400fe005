/*
 * Gives the service tests a new, uniquely named folder and a file's whole content as one string,
 * where a file that cannot be opened reads as empty.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace servicestest {

inline std::string makeTemporaryDirectory() {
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
