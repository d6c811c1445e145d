#include "plot.h"

#include "fast_waves.h"

#include <cmath>

namespace stemning::ui {
namespace {

// Round to the nearest integer, ties to even.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

QPoint PlotPoint(const MainState &s, int i, double v) {
    const double height = s.PlotTop - s.PlotBottom;
    const int x = Round(static_cast<double>((s.PlotRight - s.PlotLeft) * i) / 200 + s.PlotLeft);
    const int y = 559 - Round(height / 2) - Round(v * height / 2 + s.PlotBottom);
    return {x, y};
}

double PlotPhase(int i) {
    return static_cast<double>(12.566370614359172954L * i / 200);
}

std::array<QPoint, PlotPointCount> CurvePoints(const MainState &state, const HarmonicTable *table) {
    std::array<QPoint, PlotPointCount> points;
    std::array<double, PlotPointCount> phases;
    for (int i = 0; i < PlotPointCount; ++i) {
        phases[i] = PlotPhase(i);
    }
    if (table == nullptr) {
        for (int i = 0; i < PlotPointCount; ++i) {
            points[i] = PlotPoint(state, i, std::sin(phases[i]));
        }
        return points;
    }
    std::array<double, PlotPointCount> values;
    // Twice the bound, so that the ends of the interval still enclose the precise value after
    // their own rounding. PlotPoint's row is monotone in the value: where both ends give the
    // same pixel, every value between them does.
    const double margin = 2 * fast::FastWaveValues(*table, phases.data(), values.data(), PlotPointCount);
    for (int i = 0; i < PlotPointCount; ++i) {
        const QPoint low = PlotPoint(state, i, values[i] - margin);
        const QPoint high = PlotPoint(state, i, values[i] + margin);
        points[i] = low == high ? low : PlotPoint(state, i, WaveValue(*table, phases[i]));
    }
    return points;
}

} // namespace stemning::ui
