#include "platform/foundation/TextCollation.h"

#include <memory>
#include <mutex>
#include <simdjson.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

namespace foundation {

namespace {

std::unique_ptr<icu::Collator> makeIdenticalCollator() {
    // ICU's shared collation cache synchronises in ways the thread checker cannot see; making the
    // collators one at a time keeps every thread's view of that cache ordered.
    static std::mutex creation;
    std::lock_guard lock(creation);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return nullptr;
    collator->setStrength(icu::Collator::IDENTICAL);
    // Texts not in a normalised form must still meet their canonical equivalents.
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    return collator;
}

// ICU collators must not be used from two threads at once, so each thread has its own.
icu::Collator* threadCollator() {
    thread_local std::unique_ptr<icu::Collator> collator = makeIdenticalCollator();
    return collator.get();
}

ComparisonResult fromCompare(int order) {
    if (order < 0)
        return ComparisonResult::Ascending;
    if (order > 0)
        return ComparisonResult::Descending;
    return ComparisonResult::Same;
}

bool isValidUTF8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

} // namespace

ComparisonResult compareCanonically(std::string_view a, std::string_view b) {
    icu::Collator* collator = threadCollator();
    if (!collator)
        return compareLiteral(a, b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return compareLiteral(a, b);
    // The collator reads every invalid byte as U+FFFD, which would make different broken texts the same.
    if (result == UCOL_EQUAL && a != b && !(isValidUTF8(a) && isValidUTF8(b)))
        return compareLiteral(a, b);
    return fromCompare(result);
}

ComparisonResult compareLiteral(std::string_view a, std::string_view b) {
    return fromCompare(a.compare(b));
}

} // namespace foundation
