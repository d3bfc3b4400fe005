#pragma once

#include "platform/foundation/SharedStorage.h"

#include <cstddef>
#include <cstdint>

namespace foundation {

class DocumentArena;

/// One piece of an arena; what is placed in it follows this header.
struct ArenaChunk {
    DocumentArena* arena;
    ArenaChunk* next;
};

/// The memory that holds every list, map and long text of a parsed document. The values read from the
/// document point into it and keep it alive together: one reference count for the whole document instead
/// of one allocation per node. Its contents never change once the document is read; changing a value
/// copies the part that changes out of it.
///
/// It grows in chunks small enough for the heap to hand back and reuse (a document's worth of memory taken
/// from the system at once would be returned at once and fault in anew on every read), with the first one
/// sized to what the caller expects, so that a small document takes no more than it needs.
class DocumentArena final : public SharedBlock {
public:
    /// Where a placed block is: its chunk, its offset from the chunk's start (below 64 KiB), and its address.
    struct Place {
        ArenaChunk* chunk;
        std::uint32_t offset;
        char* address;
    };

    /// A fresh, empty arena holding one reference (the caller's); `expectedBytes` sizes its first chunk.
    static DocumentArena* make(std::size_t expectedBytes);
    ~DocumentArena() override;

    /// Room for `bytes` at a multiple of `alignment` (a power of two, at most 16).
    Place allocate(std::size_t bytes, std::size_t alignment) {
        std::size_t offset = (used_ + alignment - 1) & ~(alignment - 1);
        if (current_ && offset + bytes <= capacity_) {
            used_ = offset + bytes;
            return {current_, static_cast<std::uint32_t>(offset), reinterpret_cast<char*>(current_) + offset};
        }
        return allocateInNewChunk(bytes);
    }
    bool isEmpty() const { return chunks_ == nullptr; }

    static const char* at(const ArenaChunk* chunk, std::uint32_t offset) {
        return reinterpret_cast<const char*>(chunk) + offset;
    }

    /// The size of every chunk but the first; a first chunk is no larger.
    static constexpr std::size_t kChunkSize = 64 * 1024 - 64; // below every threshold of the heap's own

private:
    static constexpr std::size_t kLargeBlock = kChunkSize / 4;

    DocumentArena(std::size_t firstChunkSize) : nextChunkSize_(firstChunkSize) {}
    Place allocateInNewChunk(std::size_t bytes);
    ArenaChunk* addChunk(std::size_t size);

    ArenaChunk* chunks_ = nullptr;
    ArenaChunk* current_ = nullptr;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::size_t nextChunkSize_;
};

} // namespace foundation
