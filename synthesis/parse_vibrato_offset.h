#pragma once

#include <cstdint>
#include <string_view>

namespace stemning {

// Reads the vibrato field the way the classic integer conversion does, keeping the number
// built up to the first bad character: leading blanks, an optional sign, "$", "x", "X", "0x"
// or "0X" for hexadecimal, then digits. Digits up to the end give the signed number; digits
// stopped by another character give the number without its sign; no digit gives 0. Numbers
// beyond the signed 32-bit range are held at its ends.
std::int32_t ParseVibratoOffset(std::string_view text);

} // namespace stemning
