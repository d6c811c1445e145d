/*
 * Turns the plot box held in the window's state into Qt points for drawing, reading the box afresh
 * on each call.
 */
#include "plot.h"

namespace stemning::ui {
namespace {

// Filled by position: left, right, bottom, top; swapped values would still compile.
PlotBox BoxOf(const MainState &s) { return {s.PlotLeft, s.PlotRight, s.PlotBottom, s.PlotTop}; }

QPoint PointOf(Pixel pixel) { return {pixel.x, pixel.y}; }

} // namespace

QPoint PlotPoint(const MainState &s, int i, double v) { return PointOf(PlotPixel(BoxOf(s), i, v)); }

std::array<QPoint, PlotPointCount> CurvePoints(const MainState &state, const HarmonicTable *table) {
    const std::array<Pixel, PlotPointCount> pixels = CurvePixels(BoxOf(state), table);
    std::array<QPoint, PlotPointCount> points;
    for (int i = 0; i < PlotPointCount; ++i) {
        points[i] = PointOf(pixels[i]);
    }
    return points;
}

} // namespace stemning::ui
