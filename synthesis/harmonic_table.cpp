/*
 * Turns pairs of sine and cosine weights into integer amplitudes and evaluates the waveform they
 * describe, scaled by the sum of those amplitudes. WaveValue reads the stored amplitudes and
 * doesn't derive them, so after a weight changes DeriveAmplitudes has to run first, or the curve
 * keeps its old scale.
 */
#include "harmonic_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace stemning {

HarmonicTable StartupHarmonicTable() {
    HarmonicTable table;
    table.SineCoefficients[0] = 100;
    table.Amplitudes[0] = 100;
    return table;
}

void DeriveAmplitudes(HarmonicTable &table) {
    for (int k = 0; k < HarmonicCount; ++k) {
        // Unsigned 64-bit squares: no pair of 32-bit weights can overflow their sum.
        const std::uint64_t s = std::abs(std::int64_t{table.SineCoefficients[k]});
        const std::uint64_t c = std::abs(std::int64_t{table.CosineCoefficients[k]});
        // Weights 3 and 4 give 5, and 1 and 1 give 1.41, stored as 1. Two weights of -2^31 give
        // about 3.04e9, which no int32 holds, hence the clamp below.
        const long double magnitude = std::pow(static_cast<long double>(s * s + c * c), 0.5L);
        const long double rounded = std::nearbyint(magnitude);
        table.Amplitudes[k] = static_cast<std::int32_t>(
            std::min(rounded, static_cast<long double>(std::numeric_limits<std::int32_t>::max())));
    }
}

std::int64_t AmplitudeSum(const HarmonicTable &table) {
    std::int64_t sum = 0;
    for (std::int32_t a : table.Amplitudes) {
        sum += a;
    }
    return sum;
}

double WaveValue(const HarmonicTable &table, double x) {
    const std::int64_t amplitudeSum = AmplitudeSum(table);
    if (amplitudeSum == 0) {
        return 0.0;
    }
    long double sum = 0.0L;
    for (int k = 0; k < HarmonicCount; ++k) {
        sum += table.SineCoefficients[k] * std::sin(static_cast<long double>(k + 1) * x);
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        sum += table.CosineCoefficients[k] * std::cos(static_cast<long double>(k + 1) * x);
    }
    return static_cast<double>(sum * (1.0L / static_cast<long double>(amplitudeSum)));
}

} // namespace stemning
