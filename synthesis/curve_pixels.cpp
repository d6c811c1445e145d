#include "curve_pixels.h"

#include "fast_waves.h"

#include <cmath>

namespace stemning {
namespace {

// Round to the nearest integer, ties to even.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

Pixel PlotPixel(const PlotBox &box, int i, double v) {
    const double height = box.top - box.bottom;
    const int x = Round(static_cast<double>((box.right - box.left) * i) / 200 + box.left);
    const int y = 559 - Round(height / 2) - Round(v * height / 2 + box.bottom);
    return {x, y};
}

double PlotPhase(int i) {
    return static_cast<double>(12.566370614359172954L * i / 200);
}

std::array<Pixel, PlotPointCount> CurvePixels(const PlotBox &box, const HarmonicTable *table) {
    std::array<Pixel, PlotPointCount> pixels;
    std::array<double, PlotPointCount> phases;
    for (int i = 0; i < PlotPointCount; ++i) {
        phases[i] = PlotPhase(i);
    }
    if (table == nullptr) {
        for (int i = 0; i < PlotPointCount; ++i) {
            pixels[i] = PlotPixel(box, i, std::sin(phases[i]));
        }
        return pixels;
    }
    std::array<double, PlotPointCount> values;
    // Twice the bound, so that the ends of the interval still enclose the precise value after
    // their own rounding. PlotPixel's row is monotone in the value: where both ends give the
    // same pixel, every value between them does.
    const double margin = 2 * fast::FastWaveValues(*table, phases.data(), values.data(), PlotPointCount);
    for (int i = 0; i < PlotPointCount; ++i) {
        const Pixel low = PlotPixel(box, i, values[i] - margin);
        const Pixel high = PlotPixel(box, i, values[i] + margin);
        pixels[i] = low == high ? low : PlotPixel(box, i, WaveValue(*table, phases[i]));
    }
    return pixels;
}

} // namespace stemning
