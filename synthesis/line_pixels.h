#pragma once

#include "curve_pixels.h"

#include <span>
#include <vector>

namespace stemning {

// The pixels an aliased one-pixel pen with square caps sets for the polyline through
// `points`, in the order it sets them, as the window's painter sets them: each segment sets
// one pixel per row (when steep) or column (when flat), where the line crosses that row's or
// column's middle, rounded down; the polyline's two ends reach half a pixel further. Where
// two segments meet, a pixel both would set is set once, and a corner pixel the turn would
// leave open is set too. For the plot's curves these are exactly the painter's pixels (the
// window's tests compare them), so a face that fills them shows the window's very curve.
std::vector<Pixel> LinePixels(std::span<const Pixel> points);

} // namespace stemning
