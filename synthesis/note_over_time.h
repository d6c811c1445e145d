#pragma once

#include "harmonic_fit.h"
#include "harmonic_table.h"

#include <array>
#include <span>
#include <vector>

namespace stemning {

// The floor of the levels below, in dB of full scale: a harmonic that is not there.
inline constexpr float NoLevelDb = -100;

// One moment of a note: its level, its pitch, and the level of each of its 14 harmonics.
struct NoteFrame {
    double seconds = 0; // the frame's middle, from the first sample
    double levelDb = NoLevelDb; // RMS, in dB of full scale
    double pitchHz = 0;         // 0 where the sound does not repeat near the note's period
    std::array<float, HarmonicCount> harmonicDb{}; // each harmonic's amplitude, in dB of full scale
};

// The note over time: a frame every `hopSeconds` across it.
struct NoteOverTime {
    double hopSeconds = 0;
    std::vector<NoteFrame> frames;
};

// Where the note stands: the stretch around its loudest 40 ms in which every 40 ms is within
// 18 dB of it, its edges placed to the millisecond. Empty where there is no sound.
SampleRange NoteRegion(std::span<const float> x, double rate);

// Follows the note through `region` from its `period` (in samples): at most 300 frames, each
// a window of three periods or 40 ms, whichever is longer, its pitch within 8 % of the
// period's, and its harmonics measured at that pitch (or the period's where it has none).
NoteOverTime FollowNote(std::span<const float> x, double rate, SampleRange region, double period);

} // namespace stemning
