#pragma once

#include "curve_pixels.h"

#include <span>
#include <vector>

namespace stemning {

// The pixels an aliased one-pixel pen with square caps sets for the lines from each of
// `points` to the next, each drawn on its own (QPainter::drawLines), in the order it sets
// them: each line sets one pixel per row (when steep) or column (when flat), where it crosses
// that row's or column's middle, rounded down, and reaches half a pixel past both its ends,
// so that every point has its pixel. A pixel two lines share is listed by both. For the
// plot's curves these are exactly the painter's pixels (the window's tests compare them), so
// a face that fills them shows the window's very curve.
std::vector<Pixel> LinePixels(std::span<const Pixel> points);

} // namespace stemning
