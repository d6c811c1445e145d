#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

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

// The largest change from one sample to the next, in a vector or span of samples.
template <typename Samples> int LargestStep(const Samples &samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(static_cast<int>(samples[i]) - static_cast<int>(samples[i - 1])));
    }
    return largest;
}

// How many times a second the loudness of 8-bit samples (centred on 128) swells and fades:
// the loudness in 10 ms windows, counted each time it falls below 30 % of its peak.
inline double FadesPerSecond(std::span<const std::uint8_t> samples, double rate = 11025) {
    const std::size_t window = static_cast<std::size_t>(rate / 100);
    std::vector<double> loudness;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) {
            sum += (samples[i] - 128.0) * (samples[i] - 128.0);
        }
        loudness.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    if (loudness.empty()) {
        return 0;
    }
    const double peak = *std::max_element(loudness.begin(), loudness.end());
    int fades = 0;
    for (std::size_t i = 1; i < loudness.size(); ++i) {
        fades += loudness[i - 1] >= 0.3 * peak && loudness[i] < 0.3 * peak;
    }
    return fades * rate / static_cast<double>(samples.size());
}

} // namespace stemning::testing
