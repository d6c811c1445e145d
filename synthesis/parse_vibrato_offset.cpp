/*
 * Reads text in one pass from left to right: blanks, sign, base prefix, digits, each step moving
 * the same index on. The number is built in 64 bits and brought into range only at the end, where
 * the index's resting place decides whether a minus sign counts.
 */
#include "parse_vibrato_offset.h"

#include <algorithm>
#include <limits>

namespace stemning {
namespace {

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

} // namespace

std::int32_t ParseVibratoOffset(std::string_view text) {
    constexpr std::int64_t Limit = std::int64_t{1} << 31; // magnitude of the most negative value
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        base = 16;
        ++at;
    } else if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0) {
            break;
        }
        anyDigit = true;
        // Past Limit the magnitude stays put while digits are still read, so it cannot overflow 64
        // bits and the index still reaches the end of a long number.
        magnitude = magnitude > Limit ? magnitude : magnitude * base + digit;
    }
    if (!anyDigit) {
        return 0;
    }
    // "-12" gives -12, but "-12a" leaves the index on the 'a' and gives 12.
    const bool stoppedEarly = at < text.size();
    if (negative && !stoppedEarly) {
        return static_cast<std::int32_t>(-std::min(magnitude, Limit));
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, Limit - 1));
}

} // namespace stemning
