#include "platform/foundation/SharedStorage.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZEMO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMO_LEAK_CHECKER 1
#endif
#endif

#ifdef ZEMO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace foundation {

// A block's value may hold the last references of other blocks; freeing those from inside its destructor
// would recurse once per level of nesting. Blocks released meanwhile are chained and freed by the loop.
void SharedBlock::dispose(SharedBlock* block) {
    thread_local SharedBlock* pending = nullptr;
    thread_local bool disposing = false;
    if (disposing) {
        block->nextToDispose_ = pending;
        pending = block;
        return;
    }
    disposing = true;
    delete block;
    while (pending) {
        SharedBlock* next = pending;
        pending = next->nextToDispose_;
        delete next;
    }
    disposing = false;
}

// Values hold blocks through packed 48-bit addresses, which the leak checker's scan for whole pointers
// cannot see: a block held by a value that lives to the end (a cached bundle dictionary) would read as
// leaked. So blocks stay out of its report, and what they hold counts as reachable; the price is that a
// block leaked by a wrong count goes unreported under the checker.
void SharedBlock::showToLeakChecker([[maybe_unused]] SharedBlock* block) {
#ifdef ZEMO_LEAK_CHECKER
    __lsan_ignore_object(block);
#endif
}

} // namespace foundation
