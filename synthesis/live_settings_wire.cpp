/*
 * Packs the live settings into a row of doubles and unpacks them by the same layout, so the two
 * functions must change together. A double holds 32-bit integers exactly; on the way back
 * HeldWhole bounds each whole number before converting it.
 */
#include "live_settings_wire.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace stemning {
namespace {

template <class Whole>
Whole HeldWhole(double value) {
    // std::clamp would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    const double low = static_cast<double>(std::numeric_limits<Whole>::min());
    const double high = static_cast<double>(std::numeric_limits<Whole>::max());
    // The clamp precedes the cast because an out-of-range conversion is undefined. For
    // std::uint8_t, 300 gives 255, -3 gives 0 and 2.9 gives 2.
    return static_cast<Whole>(std::clamp(std::trunc(value), low, high));
}

} // namespace

LiveSettingsWire WireOf(const LiveSettings &settings) {
    LiveSettingsWire wire{};
    for (int k = 0; k < HarmonicCount; ++k) {
        wire[k] = settings.table.SineCoefficients[k];
        wire[HarmonicCount + k] = settings.table.CosineCoefficients[k];
        wire[2 * HarmonicCount + k] = settings.table.Amplitudes[k];
    }
    // Index 42, just past the three blocks of 14.
    auto *tail = wire.data() + 3 * HarmonicCount;
    tail[0] = settings.volume;
    tail[1] = settings.frequency;
    tail[2] = settings.vibratoOffset;
    tail[3] = settings.vibratoReference;
    return wire;
}

LiveSettings LiveSettingsFromWire(std::span<const double, LiveSettingsWireSize> wire) {
    LiveSettings settings;
    for (int k = 0; k < HarmonicCount; ++k) {
        settings.table.SineCoefficients[k] = HeldWhole<std::int32_t>(wire[k]);
        settings.table.CosineCoefficients[k] = HeldWhole<std::int32_t>(wire[HarmonicCount + k]);
        // Amplitudes are taken as sent, not derived again from the weights.
        settings.table.Amplitudes[k] = HeldWhole<std::int32_t>(wire[2 * HarmonicCount + k]);
    }
    const double *tail = wire.data() + 3 * HarmonicCount;
    settings.volume = HeldWhole<std::uint8_t>(tail[0]);
    settings.frequency = std::isfinite(tail[1]) ? tail[1] : 0.0;
    settings.vibratoOffset = HeldWhole<std::int32_t>(tail[2]);
    settings.vibratoReference = HeldWhole<std::int32_t>(tail[3]);
    return settings;
}

} // namespace stemning
