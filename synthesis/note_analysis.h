#pragma once

#include "harmonic_table.h"
#include "note_over_time.h"

#include <array>
#include <span>

namespace stemning {

// Why a recording gives no recipe.
enum class NoteProblem {
    None,
    NoSteadyTone, // silence, noise, a click, or too little sound to hold a few periods
    BelowRange,   // a steady note, below the lowest fundamental the window plays
    AboveRange,   // a steady note, above the highest
};

// Why a recipe may not be one steady note's: it is given, with this doubt beside it.
enum class NoteDoubt {
    None,
    PitchMoves,      // the pitch glides through the stretch
    WeakFundamental, // the fundamental is nearly absent, as where two notes a fifth apart sound
    LittleExplained, // the 14 harmonics leave much of the sound unexplained: two notes, or noise
};

// What a recorded note is made of, in the terms of the window's sliders: the fundamental, and
// the weights of sin(k x) and cos(k x) for the fundamental and its 13 upper harmonics, with x
// the fundamental's phase counted from the first sample. The weights are scaled so that the
// largest magnitude is 100 and rounded to whole numbers; a harmonic above half the sample rate
// stays 0.
struct NoteAnalysis {
    bool steady = false; // a recipe is given: `problem` is None
    NoteProblem problem = NoteProblem::NoSteadyTone;
    NoteDoubt doubt = NoteDoubt::None;
    double fundamentalHz = 0; // also where the note lies out of range
    std::array<int, HarmonicCount> sine{};
    std::array<int, HarmonicCount> cosine{};
    double explained = 0; // the share of the stretch's energy (less its constant) the harmonics hold, 0..1
    double fromSeconds = 0, toSeconds = 0; // the stretch analysed, from the first sample
    NoteOverTime overTime;                 // the whole note, for the picture of it
};

// The lowest and highest fundamental a recipe is given for, in Hz: the frequency slider's range.
inline constexpr double LowestFundamental = 55;
inline constexpr double HighestFundamental = 880;

// Analyses a note's steadiest stretch: mono samples at `rate` samples a second.
NoteAnalysis AnalyseNote(std::span<const float> samples, double rate);

// Analyses the stretch from `fromSeconds` to `toSeconds` (from the first sample) that a
// student chose, within the same note.
NoteAnalysis AnalyseStretch(std::span<const float> samples, double rate, double fromSeconds, double toSeconds);

} // namespace stemning
