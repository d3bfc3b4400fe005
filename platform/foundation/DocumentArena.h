#pragma once

#include "platform/foundation/SharedStorage.h"

#include <cstddef>
#include <cstdint>

namespace foundation {

/// One block of memory that holds every list, map and long text of a parsed document. The values read from
/// the document point into it by offset and keep it alive together: one reference count for the whole
/// document instead of one allocation per node. Its contents never change once the document is read;
/// changing a value copies the part that changes out of it.
class DocumentArena final : public SharedBlock {
public:
    /// Offsets are 32 bits wide, so an arena holds at most this many bytes.
    static constexpr std::size_t kMaximumCapacity = 0xFFFFFFF0u;

    /// A fresh arena with room for `capacity` bytes, holding one reference (the caller's); nullptr when
    /// the memory is not there.
    static DocumentArena* make(std::size_t capacity);
    ~DocumentArena() override;

    /// Room for `bytes` at a multiple of `alignment` (a power of two); the caller stays within the
    /// capacity it asked for.
    std::uint32_t allocate(std::size_t bytes, std::size_t alignment) {
        std::size_t offset = (used_ + alignment - 1) & ~(alignment - 1);
        used_ = offset + bytes;
        return static_cast<std::uint32_t>(offset);
    }
    bool isEmpty() const { return used_ == 0; }
    /// Gives back the room not used; offsets stay valid, addresses may not.
    void shrinkToFit();

    char* at(std::uint32_t offset) { return base_ + offset; }
    const char* at(std::uint32_t offset) const { return base_ + offset; }

private:
    explicit DocumentArena(char* base) : base_(base) {}

    char* base_;
    std::size_t used_ = 0;
};

} // namespace foundation
