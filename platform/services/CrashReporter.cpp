/*
 * Prepares a crash report path and process-wide handlers ahead of time, then writes a text report
 * when a fatal signal or std::terminate strikes. install() makes the folder, formats the file name
 * and primes backtrace(), and only then registers the handlers. Both handlers go through
 * writeReport(), which reads the finished path from a static buffer without taking the mutex. That
 * buffer therefore has to be complete before the first handler is registered and must stay
 * unchanged afterwards.
 */
#include "platform/services/CrashReporter.h"

#include "platform/services/LocalFiles.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace services {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

// Prepared by install() so the handlers only open, write and close.
char reportFile[4096];
std::atomic<bool> installed{false};
std::mutex installMutex;

// Loops because write() may take only part of the text; an error or a zero result silently drops
// the rest.
void writeText(int fd, const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Fills the buffer from its end, lowest digit first, which needs no allocation or stdio. For -57
// it stores '7', '5' and then '-', and prints from there.
void writeNumber(int fd, long long value) {
    char digits[24];
    int at = sizeof(digits) - 1;
    digits[at] = '\0';
    bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest long long well defined; a plain -value
    // would overflow.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    // The body runs before the test so that 0 still yields one digit.
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        digits[--at] = '-';
    writeText(fd, digits + at);
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

/// Async-signal-safe: open, write, backtrace and close only.
void writeReport(const char* cause, const char* detail, int signal) {
    int fd = ::open(reportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeText(fd, "ZEMO Wave crash report\ncause: ");
    writeText(fd, cause);
    // handleTerminate() passes 0, which leaves the number out of the cause line.
    if (signal != 0) {
        writeText(fd, " ");
        writeNumber(fd, signal);
    }
    if (detail && detail[0]) {
        writeText(fd, "\ndetail: ");
        writeText(fd, detail);
    }
    writeText(fd, "\ntime: ");
    writeNumber(fd, static_cast<long long>(std::time(nullptr)));
    writeText(fd, "\nprocess: ");
    writeNumber(fd, static_cast<long long>(::getpid()));
    writeText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void handleFatalSignal(int signal) {
    writeReport(signalName(signal), nullptr, signal);
    // SA_RESETHAND restored the default action: the re-raised signal ends the process once we return.
    ::raise(signal);
}

void handleTerminate() {
    const char* detail = "no active exception";
    // Declared outside the catch block so that detail still points at live text when writeReport()
    // runs.
    std::string what;
    if (auto exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            what = error.what();
            detail = what.c_str();
        } catch (...) {
            detail = "an exception of unknown type";
        }
    }
    writeReport("std::terminate", detail, 0);
    // The abort below must not write a second report over this one.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void installAlternateStack() {
    // Lets the handler run after a stack overflow on the main thread.
    static char stack[64 * 1024];
    // The setting belongs to the calling thread alone, and the kernel keeps using the buffer after
    // this returns, hence static storage.
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof(stack);
    ::sigaltstack(&alternate, nullptr);
}

} // namespace

CrashReporter& CrashReporter::shared() {
    static CrashReporter* reporter = new CrashReporter();
    return *reporter;
}

std::string CrashReporter::defaultReportDirectory() {
    return xdgDirectory("XDG_STATE_HOME", ".local/state", "crashes");
}

// A failed attempt leaves installed false, so a later call may try again, even with another
// folder.
bool CrashReporter::install(const std::string& reportDirectory) {
    std::lock_guard lock(installMutex);
    if (installed)
        return true;
    if (!makeDirectories(reportDirectory))
        return false;
    int length =
        std::snprintf(reportFile, sizeof(reportFile), "%s/crash-%lld-%d.txt", reportDirectory.c_str(),
                      static_cast<long long>(std::time(nullptr)), static_cast<int>(::getpid()));
    // snprintf() returns the length it wanted, so 4096 or more means the path was cut off. Giving
    // up here leaves the signal handlers untouched.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof(reportFile))
        return false;

    // The first backtrace() loads the unwinder, which allocates: do it now, not in a handler.
    void* frame[1];
    ::backtrace(frame, 1);
    installAlternateStack();

    struct sigaction action {};
    action.sa_handler = handleFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK has an effect only in a thread that has an alternate stack; other threads run the
    // handler on their normal one.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(handleTerminate);
    installed = true;
    return true;
}

bool CrashReporter::isInstalled() const {
    return installed.load();
}

// A failed install() can leave text in reportFile, so installed decides whether the path counts.
// The lock keeps install() from rewriting the buffer during the copy.
std::string CrashReporter::reportPath() const {
    std::lock_guard lock(installMutex);
    return installed ? std::string(reportFile) : std::string();
}

} // namespace services
