#pragma once

#include "live_signal.h"
#include "support/tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stemning::testing {

// The live tone's settings for one of the test timbres.
inline LiveSettings ToneSettings(const std::string &timbre, std::uint8_t volume = 60, double frequency = 440,
                                 std::int32_t vibrato = 0) {
    return {TimbreNamed(timbre), volume, frequency, vibrato, DefaultVibratoReference};
}

// What "Lyt til tonen alene" plays for the same settings: samples 0 .. count - 1.
inline std::vector<std::uint8_t> ToneButtonSamples(const LiveSettings &s, std::int32_t count) {
    std::vector<std::uint8_t> samples;
    RenderSamples(samples, count, s.volume, s.frequency, Voicing{s.table, ModeTone, s.vibratoOffset});
    return samples;
}

} // namespace stemning::testing
