#include "phase_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace stemning {
namespace {

int RoundedMagnitude(int s, int c) {
    return static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(s) * s + static_cast<double>(c) * c)));
}

// The integer weights nearest amplitude * (cos angle, sin angle) whose amplitude readout is
// still `amplitude`: the cosine weight is rounded, and the sine weight searched near the rest.
// Where no such pair lies near the angle (an amplitude over 100 leaves few), the weights stay.
void SplitAt(int amplitude, double angle, int &sine, int &cosine) {
    const int wanted = std::clamp(static_cast<int>(std::lround(amplitude * std::cos(angle))), -100, 100);
    const int sign = std::sin(angle) < 0 ? -1 : 1;
    const double rest = std::sqrt(std::max(0.0, static_cast<double>(amplitude) * amplitude - static_cast<double>(wanted) * wanted));
    const int nearest = static_cast<int>(std::lround(rest));
    for (int step = 0; step <= amplitude; ++step) {
        for (int candidate : {nearest - step, nearest + step}) {
            if (candidate >= 0 && candidate <= 100 && RoundedMagnitude(candidate, wanted) == amplitude) {
                sine = sign * candidate;
                cosine = wanted;
                return;
            }
        }
    }
}

} // namespace

HarmonicTable MixPhases(const HarmonicTable &table, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    HarmonicTable mixed = table;
    for (int k = 0; k < HarmonicCount; ++k) {
        // Drawn from the generator's bits alone, so that every build of the core splits alike;
        // drawn for every harmonic, so that each keeps its own angle whatever the others hold.
        const double drawn = static_cast<double>(random() >> 11) * 0x1p-53 * 6.283185307179586;
        const int amplitude = table.Amplitudes[k];
        if (amplitude == 0) {
            continue;
        }
        SplitAt(amplitude, drawn, mixed.SineCoefficients[k], mixed.CosineCoefficients[k]);
    }
    DeriveAmplitudes(mixed);
    return mixed;
}

} // namespace stemning
