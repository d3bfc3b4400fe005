#include "platform/foundation/SharedStorage.h"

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

} // namespace foundation
