#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace foundation {

/// The reference count of one shared, heap-allocated block. Safe across threads: copies on different
/// threads may be released and changed at once, and the count that lets a holder change a block in place
/// is read with acquire order, so every other holder's reads happen before that change.
///
/// Releasing the last reference of a block whose value holds further blocks (a list of lists 200 000 deep)
/// does not recurse: the blocks freed meanwhile wait in a per-thread chain.
class SharedBlock {
public:
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    void retain() { references_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            dispose(this);
    }
    /// True when the caller holds the only reference, so it may change the block in place.
    bool isUnique() const { return references_.load(std::memory_order_acquire) == 1; }

protected:
    SharedBlock() = default;
    virtual ~SharedBlock() = default;

private:
    static void dispose(SharedBlock* block);

    std::atomic<std::uint32_t> references_{1};
    SharedBlock* nextToDispose_ = nullptr;
};

/// A copy-on-write holder of one value of type T: copies share the value until one side changes it.
/// The empty holder stands for a default-made T without allocating one.
template <typename T> class SharedStorage {
public:
    SharedStorage() = default;
    template <typename... Arguments> static SharedStorage make(Arguments&&... arguments) {
        SharedStorage storage;
        storage.block_ = new Block(std::forward<Arguments>(arguments)...);
        return storage;
    }

    SharedStorage(const SharedStorage& other) : block_(other.block_) {
        if (block_)
            block_->retain();
    }
    SharedStorage(SharedStorage&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedStorage& operator=(const SharedStorage& other) {
        SharedStorage copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    SharedStorage& operator=(SharedStorage&& other) noexcept {
        SharedStorage moved(std::move(other));
        std::swap(block_, moved.block_);
        return *this;
    }
    ~SharedStorage() { reset(); }

    void reset() {
        if (block_)
            std::exchange(block_, nullptr)->release();
    }

    explicit operator bool() const { return block_ != nullptr; }
    const T* get() const { return block_ ? &static_cast<const Block*>(block_)->value : nullptr; }
    const T& operator*() const { return *get(); }
    const T* operator->() const { return get(); }
    /// Whether both hold the very same block (or are both empty).
    bool sharesBlockWith(const SharedStorage& other) const { return block_ == other.block_; }

    /// Writable access: makes the value when empty and detaches it from other holders first.
    T& mutableValue() {
        if (!block_) {
            block_ = new Block();
        } else if (!block_->isUnique()) {
            SharedBlock* copy = new Block(static_cast<const Block*>(block_)->value);
            std::exchange(block_, copy)->release();
        }
        return static_cast<Block*>(block_)->value;
    }

private:
    struct Block final : SharedBlock {
        template <typename... Arguments>
        explicit Block(Arguments&&... arguments) : value(std::forward<Arguments>(arguments)...) {}
        T value;
    };

    SharedBlock* block_ = nullptr;
};

} // namespace foundation
