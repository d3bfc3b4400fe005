/*
 * Counts grapheme clusters by walking ICU's character boundaries over the UTF-8 bytes in place,
 * and falls back to the byte count when ICU cannot supply an iterator or take the text.
 */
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

} // namespace

std::size_t graphemeClusterCount(std::string_view text) {
    if (text.empty())
        return 0;
    icu::BreakIterator* iterator = threadCharacterIterator();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> utf8(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (!iterator || U_FAILURE(status))
        return text.size();
    iterator->setText(utf8.get(), status);
    if (U_FAILURE(status))
        return text.size();
    std::size_t count = 0;
    // The boundary at 0 is not counted, only the end of each cluster: "e" with a combining acute,
    // then "x", has boundaries 0, 3 and 4, which gives 2.
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

} // namespace foundation
