#include "platform/media/MediaLog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// What was written to stderr while the object lived.
class StderrCapture {
public:
    StderrCapture() {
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

TEST(MediaLog, LinesGoToStderrUnlessASinkTakesThem) {
    std::vector<std::string> taken;
    StderrCapture captured;
    media::MediaLog::write("Stream http://127.0.0.1/a.mp3 could not be played: connection refused");
    media::MediaLog::setSink([&](const std::string& line) { taken.push_back(line); });
    media::MediaLog::write("to the sink");
    media::MediaLog::setSink({});
    media::MediaLog::write("back on stderr");
    EXPECT_EQ(captured.text(),
              "Stream http://127.0.0.1/a.mp3 could not be played: connection refused\nback on stderr\n");
    EXPECT_EQ(taken, std::vector<std::string>{"to the sink"});
}

} // namespace
