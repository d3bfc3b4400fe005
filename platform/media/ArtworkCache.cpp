/*
 * Stores images as PNG files whose names derive from their bytes, so equal PNG data maps to one
 * path and a file already there is reused. fileURLForImage goes through fileForImage, which
 * encodes the image, derives the name and writes only when that path is absent. The object's one
 * piece of state is the folder path; when it is empty, nothing is stored or removed.
 */
#include "platform/media/ArtworkCache.h"

#include "platform/foundation/URL.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace media {
namespace {

std::string contentName(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    // The byte count joins the hash, so two images share a name only when both agree. An empty
    // vector skips the loop and gives cbf29ce484222325-0.png.
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%zu.png", static_cast<unsigned long long>(hash), bytes.size());
    return name;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked; the next round resumes at done.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Temporary file in the same folder, then rename: a reader never sees half an image.
bool writeAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // mkstemp overwrites the six X characters in place, so temporary then holds the real name that
    // rename and unlink need.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, bytes);
    // Closed before the test below, so the descriptor is released after a failed write too; an
    // error reported by close also discards the file.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string ArtworkCache::defaultDirectory() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path base;
    // A relative value counts as unset and falls through to HOME, held to the same rule.
    if (cache && cache[0] == '/') {
        base = cache;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::filesystem::path(home) / ".cache";
    } else {
        return {};
    }
    return (base / "zemo-wave" / "artwork").string();
}

ArtworkCache::ArtworkCache(std::string directory) : directory_(std::move(directory)) {}

std::optional<std::string> ArtworkCache::fileURLForImage(const graphics::Image& image) const {
    const auto path = fileForImage(image);
    if (!path) {
        return std::nullopt;
    }
    return foundation::URL::fileURLWithPath(*path).absoluteString();
}

void ArtworkCache::removeAll() const {
    if (directory_.empty()) {
        return;
    }
    std::error_code error;
    // Paths are gathered first so that removal does not alter the folder during iteration. A
    // missing folder sets error and leaves the list empty.
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator entry(directory_, error), end; !error && entry != end;
         entry.increment(error)) {
        files.push_back(entry->path());
    }
    for (const auto& file : files) {
        std::filesystem::remove(file, error);
    }
}

std::optional<std::string> ArtworkCache::fileForImage(const graphics::Image& image) const {
    if (directory_.empty()) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> png = image.pngData();
    if (png.empty()) {
        return std::nullopt;
    }
    const std::string path = (std::filesystem::path(directory_) / contentName(png)).string();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // The error is not tested here: without the folder, mkstemp fails and the caller gets
        // none.
        std::filesystem::create_directories(directory_, error);
        if (!writeAtomically(path, png)) {
            return std::nullopt;
        }
    }
    return path;
}

} // namespace media
