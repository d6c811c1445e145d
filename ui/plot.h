#pragma once

#include "main_state.h"

#include <QPoint>

namespace stemning::ui {

inline constexpr int PlotPointCount = 201; // two periods of the fundamental

// The window pixel of point i (0..200) with curve value v (about -1..1) in the plot box.
QPoint PlotPoint(const MainState &state, int i, double v);

// The phase of point i: 4 pi i / 200.
double PlotPhase(int i);

} // namespace stemning::ui
