#pragma once

#include "harmonic_table.h"

#include <array>
#include <cstdint>

namespace stemning {

inline constexpr int PlotPointCount = 201; // two periods of the fundamental

// The plot box, in a frame whose y axis points up; window row = 559 - y.
struct PlotBox {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t top = 0;
};

// The box the window draws its curve in.
inline constexpr PlotBox WindowPlotBox{230, 560, 400, 540};

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel &) const = default;
};

// The window pixel of point i (0..200) with curve value v (about -1..1) in the plot box.
Pixel PlotPixel(const PlotBox &box, int i, double v);

// The phase of point i: 4 pi i / 200.
double PlotPhase(int i);

// The 201 pixels of the curve of `table`, or of the plain sine when `table` is null. They are
// exactly PlotPixel(i, WaveValue(phase i)); the values come the fast way, and a point whose
// pixel the fast value's error bound could change is computed again the precise way.
std::array<Pixel, PlotPointCount> CurvePixels(const PlotBox &box, const HarmonicTable *table);

} // namespace stemning
