/*
 * Converts dates to and from patterned text through ICU, and turns the gap between two instants
 * into a short label. Dates here count seconds since 1970 as a double while ICU counts
 * milliseconds, so each crossing scales by 1000. The two text functions build a fresh formatter
 * per call and give an empty result when that fails. The label path orders the two instants,
 * splits the gap into calendar units and then picks from the largest unit down.
 */
#include "styled/DateHelpers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>
#include <utility>

namespace styled {

namespace {

constexpr double kMillisecondsPerSecond = 1000;

// The length is passed explicitly because a string_view need not end in a null byte.
icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// ICU reports a bad pattern or locale through the status, not by throwing, so callers must test
// for null.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string_view format) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatter =
        std::make_unique<icu::SimpleDateFormat>(unicode(format), icu::Locale::getDefault(), status);
    if (U_FAILURE(status))
        return nullptr;
    return formatter;
}

foundation::Date currentDate() {
    using namespace std::chrono;
    return {duration<double>(system_clock::now().time_since_epoch()).count()};
}

struct Span {
    std::int32_t years = 0;
    std::int32_t months = 0;
    std::int32_t weeks = 0;
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
};

// Each unit holds only what the larger ones leave over, walking a calendar from the earlier date.
Span calendarSpan(UDate earlier, UDate later) {
    Span span;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status))
        return span;
    calendar->setTime(earlier, status);
    const std::pair<UCalendarDateFields, std::int32_t Span::*> units[] = {
        {UCAL_YEAR, &Span::years},     {UCAL_MONTH, &Span::months},      {UCAL_WEEK_OF_YEAR, &Span::weeks},
        {UCAL_DATE, &Span::days},      {UCAL_HOUR_OF_DAY, &Span::hours}, {UCAL_MINUTE, &Span::minutes},
        {UCAL_SECOND, &Span::seconds},
    };
    // fieldDifference also moves the calendar forward by the amount it returns, so the units must
    // run from largest to smallest. From 1 January to 15 February it finds 1 month and moves to 1
    // February, then finds 2 weeks and leaves 0 days.
    for (const auto& [field, member] : units) {
        std::int32_t difference = calendar->fieldDifference(later, field, status);
        // Units already measured keep their values and the smaller ones stay 0.
        if (U_FAILURE(status))
            return span;
        span.*member = difference;
    }
    return span;
}

std::string count(std::int32_t value, const char* unit) {
    return std::to_string(value) + unit;
}

} // namespace

std::string formatDate(const foundation::Date& date, std::string_view format) {
    auto formatter = makeFormatter(format);
    if (!formatter)
        return {};
    icu::UnicodeString formatted;
    formatter->format(date.timeIntervalSince1970 * kMillisecondsPerSecond, formatted);
    std::string text;
    formatted.toUTF8String(text);
    return text;
}

foundation::Date readDate(std::string_view text, std::string_view format) {
    auto formatter = makeFormatter(format);
    if (!formatter)
        return {};
    // Strict parsing rejects impossible dates such as 31 February, which lenient parsing would
    // roll over into March.
    formatter->setLenient(false);
    icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    UDate parsed = formatter->parse(input, position);
    // A text with anything left over after the date does not show the date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return {};
    return {parsed / kMillisecondsPerSecond};
}

std::string shortTimeAgo(const foundation::Date& date) {
    return shortTimeAgo(date, currentDate());
}

std::string shortTimeAgo(const foundation::Date& date, const foundation::Date& now) {
    // Ordering the instants first keeps every unit of the span from going negative, so a future
    // date gets the same label as a past one.
    double earlier = std::min(date.timeIntervalSince1970, now.timeIntervalSince1970);
    double later = std::max(date.timeIntervalSince1970, now.timeIntervalSince1970);
    Span span = calendarSpan(earlier * kMillisecondsPerSecond, later * kMillisecondsPerSecond);
    if (span.years >= 1)
        return count(span.years, "y");
    // Weeks left over beyond the whole months are dropped: 1 month and 2 weeks reads "4w", and 11
    // months reads "44w".
    if (span.months >= 1)
        return count(4 * span.months, "w");
    // Reached only below one month, so 30 days within a 31-day month gives "4w".
    if (span.weeks >= 1)
        return count(span.weeks, "w");
    if (span.days >= 1)
        return count(span.days, "d");
    if (span.hours >= 1)
        return count(span.hours, "h");
    if (span.minutes >= 1)
        return count(span.minutes, "m");
    if (span.seconds >= 3)
        return count(span.seconds, "s");
    return "now";
}

} // namespace styled
