#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

namespace stemning::testing {

// The amplitude (in sample steps) of the component at `hz` in 8-bit samples centred on 128,
// by Goertzel's algorithm over all of them: a sinusoid of amplitude A there reads about A.
inline double Amplitude(std::span<const std::uint8_t> samples, double hz, double rate = 11025) {
    const double w = 2 * std::numbers::pi * hz / rate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::uint8_t sample : samples) {
        const double s0 = (static_cast<double>(sample) - 128) + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

} // namespace stemning::testing
