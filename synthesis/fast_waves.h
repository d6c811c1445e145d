#pragma once

// The fast double-precision evaluation of the waveform that the renderer and the plot share:
// the table's weights scaled by the amplitude sum, and Clenshaw's recurrence over the 14
// harmonics for eight phases at once. Callers bound its error and compute again, the precise
// way, whatever that error could change.
#include "harmonic_table.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace stemning::fast {

// The table's weights divided by the amplitude sum, as the fast path uses them.
struct ScaledWeights {
    std::array<double, HarmonicCount> sine{};
    std::array<double, HarmonicCount> cosine{};
    double mass = 0;       // sum of |weights|: a bound of the waveform's magnitude
    double slopeBound = 0; // sum of (k+1) |weights|: a bound of its derivative
};

inline ScaledWeights ScaleWeights(const HarmonicTable &table) {
    ScaledWeights w;
    const std::int64_t amplitudeSum = AmplitudeSum(table);
    if (amplitudeSum == 0) {
        return w; // the waveform is silent whatever the weights
    }
    const double inverse = 1.0 / static_cast<double>(amplitudeSum);
    for (int k = 0; k < HarmonicCount; ++k) {
        w.sine[k] = table.SineCoefficients[k] * inverse;
        w.cosine[k] = table.CosineCoefficients[k] * inverse;
        const double size = std::fabs(w.sine[k]) + std::fabs(w.cosine[k]);
        w.mass += size;
        w.slopeBound += (k + 1) * size;
    }
    return w;
}

constexpr int Lanes = 8;
using Lane = double __attribute__((vector_size(Lanes * sizeof(double))));

// Clenshaw's recurrence for `Lanes` phases at once: the sum over k of sine[k] sin((k+1)x) +
// cosine[k] cos((k+1)x), from cos x and sin x. Added into `sum`.
[[gnu::always_inline]] inline void AddWaves(const ScaledWeights &w, const double *cosX, const double *sinX, double *sum) {
    Lane c, s, total;
    std::memcpy(&c, cosX, sizeof c);
    std::memcpy(&s, sinX, sizeof s);
    std::memcpy(&total, sum, sizeof total);
    const Lane twoC = c + c;
    Lane cos1{}, cos2{}, sin1{}, sin2{};
    for (int k = HarmonicCount - 1; k >= 0; --k) {
        const Lane nextCos = w.cosine[k] + twoC * cos1 - cos2;
        cos2 = cos1;
        cos1 = nextCos;
        const Lane nextSin = w.sine[k] + twoC * sin1 - sin2;
        sin2 = sin1;
        sin1 = nextSin;
    }
    total += cos1 * c - cos2 + sin1 * s;
    std::memcpy(sum, &total, sizeof total);
}

// WaveValue at `count` phases the fast way, into `values`. Returns a bound, with a wide margin,
// of how far each value can lie from WaveValue at the same phase.
double FastWaveValues(const HarmonicTable &table, const double *phases, double *values, int count);

} // namespace stemning::fast
