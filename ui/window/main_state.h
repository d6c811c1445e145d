#pragma once

#include "harmonic_table.h"

#include <cstdint>
#include <string>

namespace stemning::ui {

// The window module's own state: zero or empty at program load, set when the window is
// created, changed only by its handlers, alive until the program exits.
struct MainState {
    HarmonicTable harmonicTable;
    std::string SoundMode;
    std::int32_t VibratoOffset = 0;
    std::int32_t VibratoReference = 0;

    // The plot box, in a frame whose y axis points up; window row = 559 - y.
    std::int32_t PlotLeft = 0;
    std::int32_t PlotRight = 0;
    std::int32_t PlotBottom = 0;
    std::int32_t PlotTop = 0;
    bool FirstGraphDrawn = false;
    std::int32_t StartupTicks = 0;
};

MainState &Module();

} // namespace stemning::ui
