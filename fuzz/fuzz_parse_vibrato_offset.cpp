// The vibrato field's parse on arbitrary bytes; for short texts of the characters that matter
// it must agree with a small model written independently of it.
#include "parse_vibrato_offset.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>

namespace {

// Limits the value before the cast, because converting an out-of-range floating value to an
// integer is undefined in C++: 3000000000 comes back as 2147483647.
std::int32_t Saturate(long double value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Blanks, sign, radix prefix, digits, and whatever follows them.
std::int32_t Model(const std::string &text) {
    static const std::regex shape(R"(^ *([+-]?)(\$|0[xX]|[xX])?(.*)$)");
    std::smatch parts;
    if (!std::regex_match(text, parts, shape)) {
        return 0;
    }
    const bool hex = parts[2].matched;
    const std::string body = parts[3];
    const std::string digitSet = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // When nothing but digits follows, the search returns npos, and min turns that into the full
    // length.
    const std::size_t digitCount = std::min(body.find_first_not_of(digitSet), body.size());
    if (digitCount == 0) {
        return 0;
    }
    long double value = 0;
    for (std::size_t i = 0; i < digitCount; ++i) {
        const char c = body[i];
        // Setting bit 0x20 folds capitals onto small letters, so 'F' and 'f' both give 15, and
        // "1F" adds up to 1 * 16 + 15 = 31.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * (hex ? 16 : 10) + digit;
    }
    // A minus counts only when the digits run to the very end: "-12" gives -12, but "-12 " gives
    // 12.
    const bool signedResult = digitCount == body.size() && parts[1] == "-";
    return Saturate(signedResult ? -value : value);
}

// The length limit keeps the model's sum exact: twelve hex digits stay below 2^48, which a long
// double holds without rounding.
bool ModelCovers(const std::string &text) {
    return text.size() <= 12 && text.find_first_not_of("0123456789+-$xX abcdef") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::int32_t parsed = stemning::ParseVibratoOffset(text);
    if (ModelCovers(text) && parsed != Model(text)) {
        std::abort();
    }
    return 0;
}
