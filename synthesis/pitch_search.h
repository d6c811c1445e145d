#pragma once

#include "harmonic_fit.h"

#include <optional>
#include <span>

namespace stemning {

// The range in which a fundamental is looked for, in Hz: wider than the notes the window plays,
// so that a note outside them is found at its own pitch and said to be outside, never taken
// for a harmonic or a subharmonic of itself within the range.
inline constexpr double LowestSearched = 27;
inline constexpr double HighestSearched = 4500;

// The period, in samples with a fraction, of the note that begins at `first` and is steady
// through `within` (which holds `first`): of the minima of YIN's difference, and their halves,
// thirds ..., the shortest whose harmonics explain the first 150 ms or so nearly as well as the
// best. A multiple of the period explains it as well, with fewer of its harmonics in reach;
// the period of strong upper harmonics alone explains it worse.
std::optional<double> BestPeriod(std::span<const float> x, std::size_t first, SampleRange within, double rate);

// The period within 8 % of `period` at which the signal from `first` repeats best (by the
// normalised squared difference over three periods or more), if it repeats at all there.
std::optional<double> PeriodNear(std::span<const float> x, std::size_t first, double period);

// The fundamental within `reach` (a fraction) of `estimate` whose harmonics explain the
// stretch best, by golden-section search; the reach must lie within the peak, whose width is
// about one over the stretch's duration.
double RefineFundamental(std::span<const float> x, SampleRange stretch, double rate, double estimate, double reach,
                         double precision = 1e-9);

} // namespace stemning
