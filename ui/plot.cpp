#include "plot.h"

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

} // namespace stemning::ui
