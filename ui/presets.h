#pragma once

#include "harmonic_table.h"

#include <array>

namespace stemning::ui {

// Positions of the 14 sine sliders for each preset (the readouts show them negated); every
// preset puts the 14 cosine sliders at 0.
using SinePositions = std::array<int, HarmonicCount>;

inline constexpr SinePositions SawtoothPositions = {-100, -50, -33, -25, -20, -17, -14,
                                                    -12,  -11, -10, -9,  -8,  -8,  -7};
inline constexpr SinePositions SquarePositions = {-100, 0, -33, 0, -20, 0, -14,
                                                  0,    -11, 0, -9, 0, -8, 0};
inline constexpr SinePositions TrianglePositions = {-100, 0, 11, 0, -4, 0, 2, 0, -1, 0, 1, 0, -1, 0};
inline constexpr SinePositions PureSinePositions = {-100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace stemning::ui
