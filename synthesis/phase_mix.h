#pragma once

#include "harmonic_table.h"

#include <cstdint>

namespace stemning {

// "Bland faserne": every harmonic keeps its amplitude (the readout under it, Round(sqrt(s^2 +
// c^2))) and gets a new split between its sine and cosine weights, at a random angle drawn
// from `seed`. The same seed gives the same split. Weights stay within -100..100.
HarmonicTable MixPhases(const HarmonicTable &table, std::uint64_t seed);

} // namespace stemning
