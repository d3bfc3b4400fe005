/*
 * Supplies an arena's chunks and frees them: blocks that do not fit the current chunk are given a
 * new one from malloc, and each chunk joins a linked list that the destructor walks.
 */
#include "platform/foundation/DocumentArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace foundation {

DocumentArena* DocumentArena::make(std::size_t expectedBytes) {
    return new DocumentArena(std::clamp(expectedBytes + sizeof(ArenaChunk), std::size_t{256}, kChunkSize));
}

DocumentArena::~DocumentArena() {
    while (chunks_)
        std::free(std::exchange(chunks_, chunks_->next));
}

ArenaChunk* DocumentArena::addChunk(std::size_t size) {
    void* memory = std::malloc(size);
    if (!memory)
        throw std::bad_alloc();
    chunks_ = new (memory) ArenaChunk{this, chunks_};
    return chunks_;
}

DocumentArena::Place DocumentArena::allocateInNewChunk(std::size_t bytes) {
    constexpr std::size_t header = sizeof(ArenaChunk);
    if (bytes > kLargeBlock) {
        // A block of its own, so the current chunk keeps its room for the small ones.
        ArenaChunk* chunk = addChunk(header + bytes);
        return {chunk, header, reinterpret_cast<char*>(chunk) + header};
    }
    // A block may outgrow a small first chunk: with a next size of 256 and a 16-byte header, 1000
    // bytes make it 1016. Later chunks start from kChunkSize.
    std::size_t size = std::max(nextChunkSize_, header + bytes);
    nextChunkSize_ = kChunkSize;
    current_ = addChunk(size);
    capacity_ = size;
    used_ = header + bytes;
    return {current_, header, reinterpret_cast<char*>(current_) + header};
}

} // namespace foundation
