#pragma once

#include <string_view>

namespace stemning {

// What a value typed on a slider sets it to: the shown value, and whether the typed number lay
// beyond the slider's range and was brought to its end (-1 below, +1 above); nothing when the
// text is not a number. The text is a whole or decimal number with a decimal comma or point
// ("2,5", "2.5", ",5", "-40", "+7"), spaces around it allowed; `unitsPerStep` is how much of
// the typed unit one step of the slider is, and the value goes to the nearest step.
struct TypedValue {
    bool isNumber = false;
    int shown = 0;
    int clamped = 0;
};

TypedValue ReadTypedValue(std::string_view typed, double unitsPerStep, int shownMinimum, int shownMaximum);

} // namespace stemning
