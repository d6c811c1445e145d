#pragma once

#include "main_state.h"

#include "harmonic_table.h"

#include <QPoint>

#include <array>

namespace stemning::ui {

inline constexpr int PlotPointCount = 201; // two periods of the fundamental

// The window pixel of point i (0..200) with curve value v (about -1..1) in the plot box.
QPoint PlotPoint(const MainState &state, int i, double v);

// The phase of point i: 4 pi i / 200.
double PlotPhase(int i);

// The 201 pixels of the curve of `table`, or of the plain sine when `table` is null. They are
// exactly PlotPoint(i, WaveValue(phase i)); the values come the fast way, and a point whose
// pixel the fast value's error bound could change is computed again the precise way.
std::array<QPoint, PlotPointCount> CurvePoints(const MainState &state, const HarmonicTable *table);

} // namespace stemning::ui
