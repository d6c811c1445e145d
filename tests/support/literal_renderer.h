#pragma once

#include "sample_renderer.h"

#include <cstdint>
#include <vector>

namespace stemning::testing {

// The sound value of sample n, Trunc of which (plus 127) is the sample: computed straight from
// the definition, every phase through WaveValue, every sum in extended precision.
long double LiteralSampleValue(std::int32_t n, std::uint8_t volume, double frequency,
                               const Voicing &voicing);

// The samples of a whole sound the literal way, each held within 0..255.
std::vector<std::uint8_t> LiteralRenderSamples(std::int32_t sampleCount, std::uint8_t volume,
                                               double frequency, const Voicing &voicing);

} // namespace stemning::testing
