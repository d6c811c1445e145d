#pragma once

#include "harmonic_table.h"

#include <array>
#include <span>

namespace stemning {

// What a recorded note is made of, in the terms of the window's sliders: the fundamental, and
// the weights of sin(k x) and cos(k x) for the fundamental and its 13 upper harmonics, with x
// the fundamental's phase counted from the recording's first sample. The weights are scaled
// so that the largest magnitude is 100 and rounded to whole numbers; a harmonic above half the
// sample rate stays 0.
struct NoteAnalysis {
    bool steady = false; // false: the recording holds no steady tone
    double fundamentalHz = 0;
    std::array<int, HarmonicCount> sine{};
    std::array<int, HarmonicCount> cosine{};
    double explained = 0; // the share of the note's energy (less its constant) the harmonics hold, 0..1
};

// The lowest and highest fundamental looked for, in Hz: the frequency slider's range.
inline constexpr double LowestFundamental = 55;
inline constexpr double HighestFundamental = 880;

// Analyses the first steady stretch of a note: mono samples at `rate` samples a second.
// Silence, noise, a click, or too little sound to hold a few periods give `steady` false.
NoteAnalysis AnalyseNote(std::span<const float> samples, double rate);

} // namespace stemning
