#include "parse_vibrato_offset.h"

#include <gtest/gtest.h>

#include <limits>

namespace stemning {
namespace {

TEST(ParseVibratoOffset, ReadsTheFieldLikeTheClassicIntegerConversion) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const std::pair<const char *, std::int32_t> cases[] = {
        // the examples the field is documented with
        {"4", 4}, {" 7", 7}, {"-3", -3}, {"-$10", -16}, {"12a", 12}, {"-3a", 3}, {"-3 ", 3},
        {"abc", 0}, {"$10", 16},
        // signs, blanks and hexadecimal prefixes
        {"", 0}, {" ", 0}, {"-", 0}, {"+", 0}, {"+5", 5}, {"  -12", -12}, {"\t5", 0}, {"5\t", 5},
        {"x10", 16}, {"X10", 16}, {"0x1F", 31}, {"0X1f", 31}, {"-0x1f", -31}, {"$", 0}, {"0x", 0},
        {"$g", 0}, {"$1g", 1}, {"-$1g", 1}, {"00x5", 0}, {"0", 0}, {"-0", 0}, {"007", 7},
        {"1e3", 1}, {"3.5", 3}, {"--3", 0}, {"- 3", 0}, {"ø3", 0},
        // beyond the signed 32-bit range the result is held at its ends
        {"2147483647", Max}, {"2147483648", Max}, {"-2147483648", Min}, {"-2147483649", Min},
        {"99999999999999999999999", Max}, {"-99999999999999999999999", Min},
        {"-99999999999999999999999a", Max}, {"$FFFFFFFFFFFF", Max}, {"$7FFFFFFF", Max},
    };
    for (auto [text, expected] : cases) {
        EXPECT_EQ(ParseVibratoOffset(text), expected) << "\"" << text << "\"";
    }
}

} // namespace
} // namespace stemning
