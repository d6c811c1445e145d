#pragma once

#include "harmonic_table.h"

#include <array>
#include <optional>
#include <string_view>

namespace stemning {

// Positions of the 14 sine sliders for each preset (the readouts and the sine weights are the
// negated positions); every preset puts the 14 cosine sliders at 0.
using SinePositions = std::array<int, HarmonicCount>;

inline constexpr SinePositions SawtoothPositions = {-100, -50, -33, -25, -20, -17, -14,
                                                    -12,  -11, -10, -9,  -8,  -8,  -7};
inline constexpr SinePositions SquarePositions = {-100, 0, -33, 0, -20, 0, -14,
                                                  0,    -11, 0, -9, 0, -8, 0};
inline constexpr SinePositions TrianglePositions = {-100, 0, 11, 0, -4, 0, 2, 0, -1, 0, 1, 0, -1, 0};
inline constexpr SinePositions PureSinePositions = {-100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The presets by the short names that file names and the command line use.
struct NamedPreset {
    std::string_view name;
    const SinePositions &positions;
};
inline constexpr std::array<NamedPreset, 4> Presets = {{{"sinus", PureSinePositions},
                                                        {"savtak", SawtoothPositions},
                                                        {"firkant", SquarePositions},
                                                        {"trekant", TrianglePositions}}};

// The table a preset gives once the sliders hold it: sine weights, no cosine, amplitudes.
HarmonicTable PresetTable(const SinePositions &positions);

// The name of the preset whose recipe `table` holds, if it holds one.
std::optional<std::string_view> PresetNameOf(const HarmonicTable &table);

} // namespace stemning
