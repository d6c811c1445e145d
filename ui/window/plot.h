#pragma once

#include "main_state.h"

#include "curve_pixels.h"
#include "harmonic_table.h"

#include <QPoint>

#include <array>

namespace stemning::ui {

// The window pixel of point i (0..200) with curve value v in the module's plot box.
QPoint PlotPoint(const MainState &state, int i, double v);

// The 201 pixels of the curve of `table`, or of the plain sine when `table` is null, in the
// module's plot box.
std::array<QPoint, PlotPointCount> CurvePoints(const MainState &state, const HarmonicTable *table);

} // namespace stemning::ui
