#pragma once

#include "harmonic_table.h"

#include <array>
#include <cstddef>
#include <span>

namespace stemning {

// A stretch of samples: the first one's index and how many.
struct SampleRange {
    std::size_t first = 0, count = 0;
};

// The weights of sin(k x) and cos(k x), x = 2 pi f n / rate counted from sample 0, that best
// fit the stretch with a constant, for the harmonics below half the rate (the others stay 0),
// and the share of the stretch's energy about its mean that they explain, 0..1.
struct HarmonicFit {
    double explained = 0;
    std::array<double, HarmonicCount> sine{}, cosine{};
};
HarmonicFit FitHarmonics(std::span<const float> samples, SampleRange stretch, double rate, double f);

} // namespace stemning
