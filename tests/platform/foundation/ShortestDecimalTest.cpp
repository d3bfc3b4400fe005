/*
 * Compares the shortest-decimal and integer writers with std::to_chars, which serves as the
 * reference. Each writer has a pair of helpers that turn its output and the reference's into
 * strings, and the tests require the two to be identical. Doubles are tried at chosen edges and
 * then at random, integers around powers of ten, at the ends of the range and at random.
 * Infinities and NaN are left out of the comparison.
 */
#include "platform/foundation/ShortestDecimal.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace foundation;

namespace {

// Without a format argument to_chars writes the shortest text that reads back as the same double.
// It adds no terminator, so the string is built from the start and the returned end.
std::string toChars(double value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The writer returns the end of what it wrote, which bounds the string here too.
std::string written(double value) {
    char text[64];
    return std::string(text, writeShortestDecimal(text, value));
}

// A 64-bit integer takes at most 20 characters, sign included, so 32 are enough.
template <typename Integer> std::string toCharsInteger(Integer value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <typename Integer> std::string writtenInteger(Integer value) {
    char text[32];
    return std::string(text, writeDecimalInteger(text, value));
}

// The next smaller double; for 0.0 that is the negative value -5e-324.
double below(double value) {
    return std::nextafter(value, -std::numeric_limits<double>::infinity());
}
double above(double value) {
    return std::nextafter(value, std::numeric_limits<double>::infinity());
}

} // namespace

// Each value, its negation and both neighbours: where the form turns from fixed to exponent, where the
// quick road ends (2^51 scaled, 22 decimals), the smallest and largest doubles, and values just below
// powers of ten.
TEST(ShortestDecimalTest, WritesWhatToCharsWritesAtTheEdges) {
    // 225179981368524.7 and 0.2251799813685247 share the digits 2251799813685247, which is 2^51 -
    // 1, so they sit just under the limit once scaled.
    const double cases[] = {0.0,
                            5e-324,
                            DBL_MIN,
                            2.2250738585072009e-308,
                            DBL_MAX,
                            0.1,
                            0.2,
                            0.3,
                            1.0 / 3,
                            1.5,
                            49,
                            100,
                            100000,
                            123456,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            1e23,
                            1e-3,
                            1e-4,
                            1e-5,
                            1.25e-3,
                            1e-7,
                            1e-22,
                            1e-23,
                            8e-18,
                            1741.81,
                            85.7995605,
                            357.87,
                            2251799813685247.0,
                            2251799813685248.0,
                            4503599627370496.0,
                            9007199254740992.0,
                            225179981368524.7,
                            0.2251799813685247,
                            9.999999999999999e22,
                            999999.9999999999,
                            0.009999999999999998,
                            12345678901234567.0,
                            1.7976931348623157e300};
    for (double value : cases) {
        for (double variant : {value, -value, below(value), above(value), -below(value)}) {
            // The neighbour above DBL_MAX is infinity and is skipped.
            if (std::isfinite(variant)) {
                EXPECT_EQ(written(variant), toChars(variant)) << toChars(variant);
            }
        }
    }
}

// Few-decimal values as a reader makes them, their neighbours, and arbitrary bit patterns, from a fixed
// seed so a failure repeats.
TEST(ShortestDecimalTest, WritesWhatToCharsWritesForManyDoubles) {
    std::mt19937_64 random(20261231);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        // Shifting by 0 to 63 bits spreads the number of digits; unshifted values would nearly all
        // have 19 or 20.
        std::uint64_t digits = random() >> (random() % 64);
        int decimals = static_cast<int>(random() % 30);
        // Digits 12345 with 3 decimals give "12345e-3", which is read as 12.345.
        std::string text = std::to_string(digits) + "e-" + std::to_string(decimals);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        values.push_back(value);
        values.push_back(below(value));
        double arbitrary;
        // Copies the bits unchanged into a double, which may come out as infinity or NaN; the loop
        // below filters those.
        std::memcpy(&arbitrary, &bits, sizeof arbitrary);
        values.push_back(arbitrary);
    }
    int mismatches = 0;
    for (double value : values) {
        // The counter goes up only when the texts differ, and only the first ten differences are
        // reported, so a broad failure does not flood the output.
        if (std::isfinite(value) && written(value) != toChars(value) && ++mismatches <= 10) {
            ADD_FAILURE() << toChars(value) << " written as " << written(value);
        }
    }
}

// Every power of ten and its neighbours (where the digit count changes), both ends of both widths, and
// random widths.
TEST(ShortestDecimalTest, WritesIntegersAsToCharsDoes) {
    std::vector<std::uint64_t> values = {0, std::numeric_limits<std::uint64_t>::max(),
                                         std::numeric_limits<std::uint64_t>::max() - 1};
    for (std::uint64_t power = 1; power <= 10000000000000000000u; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1});
        // 10^19 is the largest power of ten in 64 bits. One more step would wrap to a number below
        // the loop's limit and go on with values that are not powers of ten.
        if (power == 10000000000000000000u)
            break;
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 10000; ++i)
        values.push_back(random() >> (random() % 64));
    for (std::uint64_t value : values) {
        EXPECT_EQ(writtenInteger(value), toCharsInteger(value));
        // Values above INT64_MAX turn negative here, for example UINT64_MAX into -1, so the signed
        // writer gets both signs.
        auto asSigned = static_cast<std::int64_t>(value);
        EXPECT_EQ(writtenInteger(asSigned), toCharsInteger(asSigned));
        // Negating the smallest signed value would overflow, so it is left out here and checked by
        // itself after the loop.
        if (asSigned != std::numeric_limits<std::int64_t>::min()) {
            EXPECT_EQ(writtenInteger(-asSigned), toCharsInteger(-asSigned)) << asSigned;
        }
    }
    EXPECT_EQ(writtenInteger(std::numeric_limits<std::int64_t>::min()),
              toCharsInteger(std::numeric_limits<std::int64_t>::min()));
}
