#include "platform/foundation/DocumentArena.h"

#include <cstdlib>
#include <new>

namespace foundation {

DocumentArena* DocumentArena::make(std::size_t capacity) {
    if (capacity > kMaximumCapacity)
        return nullptr;
    // Pages of the capacity that stay untouched are never backed by memory, and shrinkToFit returns them.
    auto* base = static_cast<char*>(std::malloc(capacity == 0 ? 1 : capacity));
    if (!base)
        return nullptr;
    auto* arena = new (std::nothrow) DocumentArena(base);
    if (!arena) {
        std::free(base);
        return nullptr;
    }
    // Values hold the arena's address in 48 bits, as every user-space address on this host is.
    if ((reinterpret_cast<std::uintptr_t>(arena) >> 48) != 0) {
        arena->release();
        return nullptr;
    }
    return arena;
}

DocumentArena::~DocumentArena() {
    std::free(base_);
}

void DocumentArena::shrinkToFit() {
    if (auto* smaller = static_cast<char*>(std::realloc(base_, used_ == 0 ? 1 : used_)))
        base_ = smaller;
}

} // namespace foundation
