#pragma once

#include "harmonic_table.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace stemning {

inline constexpr std::int32_t SampleRate = 11025;
inline constexpr std::int32_t DefaultVibratoReference = 440;

// The sound modes the play buttons set: the tone alone, the just triad, the tempered triad.
inline constexpr std::string_view ModeTone = "TONE";
inline constexpr std::string_view ModePure = "REN";
inline constexpr std::string_view ModeTempered = "TEMP";

// What the renderer reads besides its arguments: the timbre, the mode and the vibrato partner.
struct Voicing {
    const HarmonicTable &table;
    std::string_view soundMode;
    std::int32_t vibratoOffset = 0;
    std::int32_t vibratoReference = DefaultVibratoReference;
};

// The voices of a mode as multiples of the base frequency: root, fifth and major third of a
// triad (1, 3/2, 5/4 just; 1, 2^(7/12), 2^(4/12) tempered), the tone alone's one voice. An
// unknown mode has none.
inline constexpr int MaxVoices = 3;
struct VoiceRatios {
    std::array<long double, MaxVoices> ratio{};
    int count = 0;
};
VoiceRatios RatiosForMode(std::string_view mode);

// Each voice's vibrato partner sounds at this multiple of the voice's frequency.
long double PartnerFactor(std::int32_t vibratoOffset, std::int32_t vibratoReference);

// Number of samples for a duration: durationMs * SampleRate div 1000, truncated toward zero.
// Negative durations give 0; the result saturates at the 32-bit limit.
std::int32_t SampleCount(std::int32_t durationMs);

// Appends `sampleCount` unsigned 8-bit samples of the voicing at `frequency` Hz to `stream`.
// Each sample is Trunc(sum of the voices * volume / 3) + 127, held within 0..255.
void RenderSamples(std::vector<std::uint8_t> &stream, std::int32_t sampleCount,
                   std::uint8_t volume, double frequency, const Voicing &voicing);

// The streaming form: appends samples `first` .. `first + count - 1` of the same endless
// signal, byte for byte the ones RenderSamples gives at those indices. A sound made in pieces
// of any size is the sound made whole.
void RenderSampleRange(std::vector<std::uint8_t> &stream, std::int32_t first, std::int32_t count,
                       std::uint8_t volume, double frequency, const Voicing &voicing);

// What sounds in a voicing: each voice and its vibrato partner, in the order root, partner,
// fifth, partner, third, partner. The tone alone has two.
inline constexpr int MaxSources = 6;
// The phase of every source, in radians.
using SourcePhases = std::array<double, MaxSources>;

// The same signal with every source starting at sample 0 from `start` instead of phase 0, so
// that a sound can go on from where another one stands (see PhasesAt). With every start at 0
// it is byte for byte the sound above.
void RenderSampleRange(std::vector<std::uint8_t> &stream, std::int32_t first, std::int32_t count,
                       std::uint8_t volume, double frequency, const Voicing &voicing,
                       const SourcePhases &start);

// Where every source of that signal stands at sample n, reduced to [0, 2 pi).
SourcePhases PhasesAt(std::int32_t n, double frequency, const Voicing &voicing, const SourcePhases &start);

} // namespace stemning
