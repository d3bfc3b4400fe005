/*
 * Checks short "time ago" texts and the formatting and reading of dates by pattern. A fixed noon
 * instant serves as the present, so spans are plain second counts subtracted from it and the real
 * clock plays no part. The fixture sets the default time zone once for its suite, and the
 * parameterized suite inherits it because calendar spans need it too.
 */
#include "styled/DateHelpers.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

namespace {

using foundation::Date;

constexpr double kMinute = 60;
constexpr double kHour = 60 * kMinute;
constexpr double kDay = 24 * kHour;

class DateHelpersTest : public testing::Test {
protected:
    // Calendar spans and formatted texts depend on the zone; UTC keeps them free of daylight saving.
    static void SetUpTestSuite() { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC")); }
};

// 2024-03-15 12:00:00 UTC.
const Date kNow{1710504000};

// The span is subtracted from kNow, so a negative value puts the date in the future.
struct SpanCase {
    double secondsAgo;
    const char* expected;
};

class ShortTimeAgoTest : public DateHelpersTest, public testing::WithParamInterface<SpanCase> {};

TEST_P(ShortTimeAgoTest, NamesTheLargestUnit) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(styled::shortTimeAgo(Date{kNow.timeIntervalSince1970 - c.secondsAgo}, kNow), c.expected);
}

// The week rows are not days divided by seven once a month has passed. 70 days back is 2024-01-05,
// two whole months and some days, and reads "8w" rather than "10w"; 40 and 45 days both hold one
// whole month and read "4w". The rows fit four weeks to a calendar month with the remaining days
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Spans, ShortTimeAgoTest,
    testing::Values(SpanCase{0, "now"}, SpanCase{2, "now"}, SpanCase{3, "3s"}, SpanCase{59, "59s"},
                    SpanCase{60, "1m"}, SpanCase{119, "1m"}, SpanCase{120, "2m"}, SpanCase{kHour, "1h"},
                    SpanCase{2 * kHour + 5 * kMinute, "2h"}, SpanCase{kDay, "1d"}, SpanCase{3 * kDay, "3d"},
                    SpanCase{8 * kDay, "1w"}, SpanCase{15 * kDay, "2w"}, SpanCase{40 * kDay, "4w"},
                    SpanCase{45 * kDay, "4w"}, SpanCase{70 * kDay, "8w"},
                    // 2023-02-15 and 2022-02-15 at noon: 13 and 25 months back.
                    SpanCase{1710504000.0 - 1676462400.0, "1y"}, SpanCase{1710504000.0 - 1644926400.0, "2y"},
                    // Ahead reads as behind.
                    SpanCase{-(5 * kMinute + 30), "5m"}, SpanCase{-8 * kDay, "1w"}));

TEST_F(DateHelpersTest, FormatsInTheGivenPattern) {
    EXPECT_EQ(styled::formatDate(kNow, "yyyy-MM-dd HH:mm:ss"), "2024-03-15 12:00:00");
    EXPECT_EQ(styled::formatDate(Date{0}, "yyyy"), "1970");
}

TEST_F(DateHelpersTest, ReadsTheDateItFormats) {
    EXPECT_EQ(styled::readDate("2024-03-15 12:00:00", "yyyy-MM-dd HH:mm:ss"), kNow);
}

TEST_F(DateHelpersTest, TextThatDoesNotMatchGivesTheReferenceInstant) {
    // "2024-13-45" shows that out-of-range fields are refused rather than carried over, and the
    // last text that leftover characters after a good date count as a mismatch. The failure value
    // equals a real date, the start of 1970, so a caller cannot tell the two apart.
    for (const char* text : {"", "yesterday", "2024-13-45", "2024-03-15 trailing"})
        EXPECT_EQ(styled::readDate(text, "yyyy-MM-dd"), Date{0}) << text;
}

} // namespace
