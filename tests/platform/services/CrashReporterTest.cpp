/*
 * Lets child processes crash on purpose and has the parent read the reports they leave behind. The
 * child installs the reporter on a folder and dies, and the parent then checks both how it died
 * and what the folder holds. Running the crash in a child also keeps the shared reporter of the
 * test process itself uninstalled.
 */
#include "platform/services/CrashReporter.h"

#include "ServicesTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using servicestest::contentsOf;
using test_support::ScopedEnvironment;

namespace {

/// A folder named after the test, emptied first: the death test's child runs the same code, so both sides
/// agree on it.
std::string emptyReportDirectory(const std::string& name) {
    std::string directory = ::testing::TempDir() + "crash-reports-" + name;
    // On later runs the folder exists and mkdir fails, which does no harm because the old files
    // are removed next. The child also empties the folder, but before its crash, so the new report
    // survives.
    mkdir(directory.c_str(), 0700);
    if (DIR* folder = opendir(directory.c_str())) {
        while (dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.')
                unlink((directory + "/" + entry->d_name).c_str());
        }
        closedir(folder);
    }
    return directory;
}

// A folder that cannot be opened counts as having no reports. Names starting with a dot are
// skipped, which covers the "." and ".." entries.
std::vector<std::string> reportsIn(const std::string& directory) {
    std::vector<std::string> reports;
    if (DIR* folder = opendir(directory.c_str())) {
        while (dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.')
                reports.push_back(directory + "/" + entry->d_name);
        }
        closedir(folder);
    }
    return reports;
}

class CrashReporterTest : public ::testing::Test {
protected:
    // In this style the child starts the test program anew and runs the test up to the death
    // statement, instead of continuing from a bare fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CrashReporterTest, DefaultFolderFollowsTheStateHome) {
    ScopedEnvironment state("XDG_STATE_HOME", std::nullopt);
    ScopedEnvironment home("HOME", "/home/listener");
    EXPECT_EQ(services::CrashReporter::defaultReportDirectory(),
              "/home/listener/.local/state/zemo-wave/crashes");
}

TEST_F(CrashReporterTest, AFatalSignalWritesAReportAndStillKillsTheProcess) {
    std::string directory = emptyReportDirectory("signal");
    EXPECT_EXIT(
        {
            services::CrashReporter::shared().install(directory);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Only the parent gets here, after the child has died of SIGSEGV; an ordinary exit after the
    // report would have failed the check above.
    auto reports = reportsIn(directory);
    ASSERT_EQ(reports.size(), 1u);
    std::string report = contentsOf(reports[0]);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(report.rfind("ZEMO Wave crash report\ncause: SIGSEGV 11\n", 0), 0u) << report;
    EXPECT_NE(report.find("\nbacktrace:\n"), std::string::npos) << report;
    // The heading with its two line breaks is 12 characters long, so a larger size means that
    // something follows it.
    EXPECT_GT(report.size(), report.find("\nbacktrace:\n") + 12) << "the backtrace has frames";
}

TEST_F(CrashReporterTest, TerminateWritesOneReportWithTheException) {
    std::string directory = emptyReportDirectory("terminate");
    EXPECT_EXIT(
        {
            services::CrashReporter::shared().install(directory);
            try {
                // Calling terminate inside the handler keeps the exception current, which lets its
                // text appear as the detail line.
                throw std::runtime_error("stream table corrupt");
            } catch (...) {
                std::terminate();
            }
        },
        ::testing::KilledBySignal(SIGABRT), "");
    auto reports = reportsIn(directory);
    // Terminate ends in SIGABRT, yet the two events together may leave only one report.
    ASSERT_EQ(reports.size(), 1u);
    std::string report = contentsOf(reports[0]);
    EXPECT_EQ(
        report.rfind("ZEMO Wave crash report\ncause: std::terminate\ndetail: stream table corrupt\n", 0), 0u)
        << report;
}

TEST_F(CrashReporterTest, AnUnusableFolderInstallsNothing) {
    // The child exits with 0 only if install returned false and isInstalled agrees. _Exit ends it
    // at once, without running static destructors.
    EXPECT_EXIT(
        {
            bool installed = services::CrashReporter::shared().install("/proc/self/no/such/folder");
            std::_Exit(installed || services::CrashReporter::shared().isInstalled() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
