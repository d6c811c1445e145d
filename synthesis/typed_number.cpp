/*
 * Turns typed text into a whole slider step within the slider's range. ReadTypedValue trims the
 * text, has NumberIn parse it, then divides by the unit, rounds and clamps. Text that does not
 * parse gives the default result, so isNumber must be checked before shown, where 0 can also be a
 * real value.
 */
#include "typed_number.h"

#include <cmath>
#include <optional>

namespace stemning {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The number the text states, read digit by digit, so that no locale's decimal sign applies.
std::optional<double> NumberIn(std::string_view text) {
    double sign = 1;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    double whole = 0, fraction = 0, scale = 1;
    std::size_t wholeDigits = 0, fractionDigits = 0, at = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++wholeDigits) {
        whole = whole * 10 + (text[at] - '0');
    }
    if (at < text.size() && (text[at] == ',' || text[at] == '.')) {
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++fractionDigits) {
            // Later digits are still consumed and counted, so long text stays valid, but scale and
            // fraction stop growing and cannot overflow.
            if (fractionDigits < 17) {
                scale *= 10;
                fraction = fraction * 10 + (text[at] - '0');
            }
        }
    }
    // Leftover characters reject the whole text, as in "1.2.3", and so does a lone sign or
    // separator; "5," passes.
    if (at != text.size() || wholeDigits + fractionDigits == 0) {
        return std::nullopt;
    }
    return sign * (whole + fraction / scale);
}

} // namespace

TypedValue ReadTypedValue(std::string_view typed, double unitsPerStep, int shownMinimum, int shownMaximum) {
    const std::optional<double> units = NumberIn(Trimmed(typed));
    if (!units) {
        return {};
    }
    const double steps = std::round(*units / unitsPerStep);
    TypedValue value{.isNumber = true};
    // Compared as doubles before the cast, so a huge number ends at a limit instead of overflowing
    // int.
    if (steps < shownMinimum) {
        value.shown = shownMinimum;
        value.clamped = -1;
    } else if (steps > shownMaximum) {
        value.shown = shownMaximum;
        value.clamped = 1;
    } else {
        value.shown = static_cast<int>(steps);
    }
    return value;
}

} // namespace stemning
