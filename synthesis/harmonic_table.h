#pragma once

#include <array>
#include <cstdint>

namespace stemning {

// The fundamental and its 13 upper harmonics; index k stands for harmonic number k + 1.
inline constexpr int HarmonicCount = 14;

struct HarmonicTable {
    std::array<std::int32_t, HarmonicCount> SineCoefficients{};   // weight of sin((k+1)x)
    std::array<std::int32_t, HarmonicCount> CosineCoefficients{}; // weight of cos((k+1)x)
    std::array<std::int32_t, HarmonicCount> Amplitudes{};         // rounded magnitude of each pair
};

// The pure sine the program starts with: sine weight and amplitude 100 on the fundamental.
HarmonicTable StartupHarmonicTable();

// Amplitudes[k] = Round(sqrt(s^2 + c^2)), ties to even.
void DeriveAmplitudes(HarmonicTable &table);

// The divisor of the waveform: the 14 amplitudes added as integers.
std::int64_t AmplitudeSum(const HarmonicTable &table);

// The waveform at phase x (radians; the fundamental has period 2 pi), divided by the sum of
// the amplitudes. Returns 0 when that sum is 0. Sums are formed in extended precision.
double WaveValue(const HarmonicTable &table, double x);

} // namespace stemning
