#include "platform/foundation/TextGraphemes.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

namespace foundation {

namespace {

// Break iterators keep state, so each thread has its own.
icu::BreakIterator* threadCharacterIterator() {
    // Made on a thread's first call; if that fails, the null stays for the thread's life.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return iterator.get();
}

struct TextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

/// Runs `use` with the thread's character iterator over `text` (offsets in bytes); false when ICU cannot,
/// and the caller then counts every byte as a character.
template <typename Use> bool withCharacterIterator(std::string_view text, Use&& use) {
    icu::BreakIterator* iterator = threadCharacterIterator();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> utf8(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (!iterator || U_FAILURE(status))
        return false;
    iterator->setText(utf8.get(), status);
    if (U_FAILURE(status))
        return false;
    use(*iterator);
    return true;
}

} // namespace

std::size_t graphemeClusterCount(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t count = 0;
    const bool counted = withCharacterIterator(text, [&count](icu::BreakIterator& iterator) {
        iterator.first();
        while (iterator.next() != icu::BreakIterator::DONE)
            ++count;
    });
    return counted ? count : text.size();
}

std::size_t lastGraphemeClusterStart(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t start = text.size() - 1;
    withCharacterIterator(text, [&start](icu::BreakIterator& iterator) {
        iterator.last();
        const int32_t previous = iterator.previous();
        start = previous == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(previous);
    });
    return start;
}

} // namespace foundation
