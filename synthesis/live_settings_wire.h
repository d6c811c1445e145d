#pragma once

#include "live_signal.h"

#include <array>
#include <span>

namespace stemning {

// The live tone's settings as one row of numbers, so that they can cross from one thread or
// one module to another as a plain array: the 14 sine weights, the 14 cosine weights, the 14
// amplitudes, then the volume, the frequency, the vibrato offset and its reference.
inline constexpr int LiveSettingsWireSize = 3 * HarmonicCount + 4;
using LiveSettingsWire = std::array<double, LiveSettingsWireSize>;

LiveSettingsWire WireOf(const LiveSettings &settings);

// The settings back from their row. Whole numbers outside their type's range are held at its
// limits, and a frequency that is not a finite number becomes 0 (silence), so that a damaged
// row never makes the signal undefined.
LiveSettings LiveSettingsFromWire(std::span<const double, LiveSettingsWireSize> wire);

} // namespace stemning
