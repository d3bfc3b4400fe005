/*
 * Feeds player log lines to StreamProblem and compares the short reason it gives for the terminal.
 * A line that names no known problem must give nullopt, which is not the same as an empty reason.
 */
#include "platform/media/StreamProblem.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using media::StreamProblem;

TEST(StreamProblem, LogLinesNameTheReason) {
    const struct {
        const char* line;
        std::optional<std::string> reason;
    } cases[] = {
        {"tcp: Connection to tcp://127.0.0.1:9 failed: Connection refused\n", "connection refused"},
        {"http: HTTP error 404 Not Found\n", "server answered 404 Not Found"},
        {"http: HTTP error 503 \n", "server answered 503"},
        {"HTTP error ", "server answered with an error"},
        {"tls: The certificate is NOT trusted. The certificate issuer is unknown.\n",
         "server certificate not trusted"},
        {"tcp: Failed to resolve hostname radio.invalid: Name or service not known\n", "host not found"},
        {"Could not open/initialize audio device -> no sound.\n", "no audio device"},
        {"mp3: invalid concatenated file detected - using bitrate for duration\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(StreamProblem::fromLogLine(c.line), c.reason);
    }
}

// The reason phrase is the server's: it reaches the terminal without escape sequences and cut short.
TEST(StreamProblem, WhatTheServerSaysIsPrintedClean) {
    // ESC and BEL vanish, the tab turns into a space and the trailing CR LF is dropped, so the
    // words stay apart while the terminal sees no control byte.
    EXPECT_EQ(StreamProblem::fromLogLine("HTTP error 404 \x1b]0;owned\x07Not\tFound\r\n"),
              "server answered 404 ]0;ownedNot Found");
    // The 80 covers status code and phrase together: 16 bytes of prefix plus 80 make 96.
    const std::string longPhrase(500, 'x');
    EXPECT_EQ(StreamProblem::fromLogLine("HTTP error 500 " + longPhrase)->size(),
              std::string("server answered ").size() + 80);
    // Both bytes of each é are dropped and the outer spaces trimmed, which leaves the t.
    EXPECT_EQ(StreamProblem::printable("  \xc3\xa9t\xc3\xa9  "), "t");
}

} // namespace
