/*
 * Computes sound samples one at a time directly from the formula, carrying no state from one
 * sample to the next. The mode gives a list of frequency ratios, and each ratio adds a voice and a
 * partner shifted by the vibrato. The sum is scaled by the volume, truncated and centred on 127.
 */
#include "literal_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stemning::testing {
namespace {

std::vector<long double> ModeRatios(std::string_view mode) {
    if (mode == "TEMP") {
        // Tempered fifth and third, about 1.4983 and 1.2599, against the pure 1.5 and 1.25 below.
        return {1.0L, std::pow(2.0L, 7.0L / 12.0L), std::pow(2.0L, 1.0L / 3.0L)};
    }
    if (mode == "REN") {
        return {1.0L, 1.5L, 1.25L};
    }
    if (mode == "TONE") {
        return {1.0L};
    }
    // An unknown mode has no voices, so every sample becomes 127.
    return {};
}

} // namespace

long double LiteralSampleValue(std::int32_t n, std::uint8_t volume, double frequency,
                               const Voicing &voicing) {
    const double omega = static_cast<double>(6.283185307179586477L * frequency);
    const long double partnerFactor =
        static_cast<long double>(voicing.vibratoOffset) / voicing.vibratoReference + 1;
    // Widened before dividing: volume 50 gives 16.67, not 16.
    const long double gain = static_cast<long double>(volume) / 3;
    long double sum = 0;
    for (long double r : ModeRatios(voicing.soundMode)) {
        const auto voicePhase = static_cast<double>(((r * n) * omega) / SampleRate);
        const auto partnerPhase = static_cast<double>((((r * partnerFactor) * n) * omega) / SampleRate);
        const long double pair = static_cast<long double>(WaveValue(voicing.table, voicePhase)) +
                                 WaveValue(voicing.table, partnerPhase);
        sum += pair;
    }
    return sum * gain;
}

std::vector<std::uint8_t> LiteralRenderSamples(std::int32_t sampleCount, std::uint8_t volume,
                                               double frequency, const Voicing &voicing) {
    std::vector<std::uint8_t> samples;
    for (std::int32_t n = 0; n < sampleCount; ++n) {
        const long double value = LiteralSampleValue(n, volume, frequency, voicing);
        // Truncates towards zero before adding 127: -0.5 gives 127, where adding first would give
        // 126.
        const long long sample = static_cast<long long>(std::trunc(value)) + 127;
        samples.push_back(static_cast<std::uint8_t>(std::clamp(sample, 0LL, 255LL)));
    }
    return samples;
}

} // namespace stemning::testing
