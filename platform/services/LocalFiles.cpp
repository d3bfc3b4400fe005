/*
 * Builds per-user directory paths and reads or writes whole pieces of file content, reporting
 * failure through return values. xdgDirectory() only composes a path; makeDirectories() has to
 * create it before a write, since neither writer makes missing parents. Both writers send their
 * bytes through writeAll(), which continues after a short write.
 */
#include "platform/services/LocalFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace services {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives "a" for "a/b", "/" for "/a" and "." for a bare name.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string xdgDirectory(const char* variable, std::string_view fallbackUnderHome, std::string_view subpath) {
    std::string base;
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME=/home/u, ".local/state" and "crashes" the result is
        // /home/u/.local/state/zemo-wave/crashes.
        base = std::string(home && home[0] ? home : ".") + "/" + std::string(fallbackUnderHome);
    }
    std::string path = base + "/zemo-wave";
    if (!subpath.empty())
        path += "/" + std::string(subpath);
    return path;
}

bool makeDirectories(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // The recursion climbs to an existing ancestor. "/" and "." are their own parents, which the
    // comparison below uses to stop.
    std::string parent = parentOf(path);
    if (parent != path && !makeDirectories(parent))
        return false;
    // EEXIST counts as success because another process may create the folder after the stat()
    // above.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    // Placed in the target's own folder so that rename() stays within one filesystem.
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() comes first in the expression so that the descriptor is released even after a failed
    // write.
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (int folder = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool appendLine(const std::string& path, std::string_view line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::string text(line);
    text += '\n';
    bool written = writeAll(fd, text);
    return ::close(fd) == 0 && written;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    // An empty file sets failbit on contents, not on file, so it still reads as success.
    contents << file.rdbuf();
    bytes = contents.str();
    return !file.bad();
}

} // namespace services
