#include "fast_waves.h"

#include <algorithm>
#include <limits>

namespace stemning::fast {

double FastWaveValues(const HarmonicTable &table, const double *phases, double *values, int count) {
    const ScaledWeights w = ScaleWeights(table);
    for (int first = 0; first < count; first += Lanes) {
        double cosX[Lanes] = {}, sinX[Lanes] = {}, sum[Lanes] = {};
        const int length = std::min(Lanes, count - first);
        for (int m = 0; m < length; ++m) {
            cosX[m] = std::cos(phases[first + m]);
            sinX[m] = std::sin(phases[first + m]);
        }
        AddWaves(w, cosX, sinX, sum);
        std::copy(sum, sum + length, values + first);
    }
    // The cosine and sine of the phase are off by an ulp at most; the recurrence carries that
    // to harmonic k + 1 as about (k + 1)^2 times as much, and adds its own rounding, which grows
    // with the number of harmonics. WaveValue itself rounds once more to a double.
    constexpr double Epsilon = std::numeric_limits<double>::epsilon();
    return 1024 * Epsilon * (HarmonicCount * w.slopeBound + w.mass) + 4 * Epsilon;
}

} // namespace stemning::fast
