/*
 * Redirects the stderr descriptor to a temporary file, so output from C libraries is caught as
 * well as the program's own. Reading the text ends the capture.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace media_test {

/// What was written to stderr while the object lived.
class StderrCapture {
public:
    StderrCapture() {
        // Sends text buffered earlier to the real stderr, not into the capture.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~StderrCapture() {
        restore();
        std::filesystem::remove(path_);
    }
    std::string text() {
        restore();
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    // saved_ of -1 marks the work as done, so the destructor may call this again after text().
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_ =
        (std::filesystem::temp_directory_path() / ("zemo-stderr-" + std::to_string(::getpid()))).string();
    int saved_ = -1;
};

} // namespace media_test
