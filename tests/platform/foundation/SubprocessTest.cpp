/*
 * Runs real shell commands and checks how their end is reported, then how a failed start is
 * reported, and last how a program name is looked up in the PATH folders. The lookup test builds
 * its own folder tree and replaces PATH while it runs.
 */
#include "platform/foundation/Subprocess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(SubprocessTest, RunAndWaitTellsHowTheProgramEnded) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // Empty when a signal ended the program; the signal number is 0 when it exited by itself.
        std::optional<int> exitStatus;
        int terminatingSignal;
    };
    // The argument lists include the program's own name first. In the last case $$ is the shell's
    // process id, so the shell kills itself.
    const Case cases[] = {
        {"success", {"sh", "-c", "exit 0"}, 0, 0},
        {"failure status", {"sh", "-c", "exit 3"}, 3, 0},
        {"killed", {"sh", "-c", "kill -TERM $$"}, std::nullopt, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const foundation::ProcessOutcome outcome = foundation::runAndWait("/bin/sh", c.arguments);
        EXPECT_EQ(outcome.spawnError, 0);
        EXPECT_EQ(outcome.waitError, 0);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
        EXPECT_EQ(outcome.terminatingSignal, c.terminatingSignal);
        // An empty status does not equal 0, so a killed program counts as not succeeded.
        EXPECT_EQ(outcome.succeeded(), c.exitStatus == 0);
    }
}

TEST(SubprocessTest, AProgramThatCannotStartReportsItsError) {
    const foundation::ProcessOutcome outcome = foundation::runAndWait("/nonexistent/program", {"program"});
    EXPECT_EQ(outcome.spawnError, ENOENT);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_FALSE(foundation::spawnDetached("/nonexistent/program", {"program"}));
}

TEST(SubprocessTest, FindsOnlyExecutableFilesInNamedFolders) {
    // The process id in the name keeps test processes running at the same time apart.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zemo-subprocess-" + std::to_string(getpid()));
    const std::filesystem::path withFolder = root / "a", withPlainFile = root / "b", withProgram = root / "c";
    for (const auto& folder : {withFolder, withPlainFile, withProgram})
        std::filesystem::create_directories(folder);
    // Earlier folders hold a directory and a non-executable file of that name; both are passed over.
    std::filesystem::create_directories(withFolder / "tool");
    std::ofstream(withPlainFile / "tool") << "#!/bin/sh\n";
    std::ofstream(withProgram / "tool") << "#!/bin/sh\n";
    std::filesystem::permissions(withProgram / "tool", std::filesystem::perms::owner_all);
    const char* savedPath = std::getenv("PATH");
    // Copied into a string because the setenv below may invalidate the pointer from getenv.
    const std::string saved = savedPath ? savedPath : "";
    // The leading colon puts an empty entry before the three folders.
    setenv("PATH",
           (":" + withFolder.string() + ":" + withPlainFile.string() + ":" + withProgram.string()).c_str(),
           1);
    EXPECT_EQ(foundation::findExecutableOnPath("tool"), (withProgram / "tool").string());
    EXPECT_EQ(foundation::findExecutableOnPath("missing"), std::nullopt);
    EXPECT_EQ(foundation::findExecutableOnPath("c/tool"), std::nullopt)
        << "a name with a slash is no PATH name";
    setenv("PATH", saved.c_str(), 1);
    std::filesystem::remove_all(root);
}

} // namespace
