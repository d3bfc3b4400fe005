#pragma once

#include <string>

namespace services {

/// Writes a short report with a backtrace when the process dies of a fatal signal (SIGSEGV, SIGBUS,
/// SIGILL, SIGFPE, SIGABRT) or std::terminate, then lets it die as it would have.
class CrashReporter {
public:
    /// Its name in the kit registry and the information dictionary's kit list.
    static constexpr const char* kKitName = "CrashReporter";

    static CrashReporter& shared();
    /// `$XDG_STATE_HOME/zemo-wave/crashes` (else `~/.local/state/...`).
    static std::string defaultReportDirectory();

    /// Creates the folder and installs the handlers, once per process; later calls change nothing.
    /// False when the folder cannot be made (no handler is installed then).
    bool install(const std::string& reportDirectory);
    bool isInstalled() const;
    /// Where this process's report would be written; empty before install().
    std::string reportPath() const;

private:
    CrashReporter() = default;
};

} // namespace services
