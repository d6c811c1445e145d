// Notes that mislead a simple analysis: outside the window's range, with a long attack or a
// swell, short and surrounded by silence, two notes at once, and a glide. Each is made here,
// so that its true pitch and recipe are known.
#include "note_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace stemning {
namespace {

using Curve = std::function<double(double)>; // of the time in seconds

struct Voice {
    Curve hz;
    Curve amplitude;
    std::vector<double> harmonics; // amplitudes of sin(k x), k = 1 ...
};

// The voices summed from `from` to `to` seconds inside `seconds` of silence, at `rate`, each
// with its phase followed through its changing pitch.
std::vector<float> Sound(std::vector<Voice> voices, double rate, double seconds, double from, double to) {
    std::vector<float> x(std::size_t(seconds * rate));
    for (const Voice &v : voices) {
        double phase = 0;
        for (std::size_t i = std::size_t(from * rate); i < std::size_t(to * rate) && i < x.size(); ++i) {
            const double t = double(i) / rate - from;
            double sum = 0;
            for (std::size_t k = 0; k < v.harmonics.size(); ++k) {
                if ((k + 1) * v.hz(t) < rate / 2) {
                    sum += v.harmonics[k] * std::sin(double(k + 1) * phase);
                }
            }
            x[i] += float(0.25 * v.amplitude(t) * sum);
            phase += 2 * std::numbers::pi * v.hz(t) / rate;
        }
    }
    return x;
}

Curve Steady(double value) {
    return [value](double) { return value; };
}

const std::vector<double> Reedy = {1.0, 0.1, 0.6, 0.1, 0.4, 0.05, 0.25, 0, 0.15};
const std::vector<double> Brassy = {0.5, 1.0, 0.8, 0.6, 0.4, 0.3, 0.2, 0.1};
const std::vector<double> Flutey = {1.0, 0.3, 0.1};

// Harmonic k's amplitude against the strongest's, 0..100: the note's phases lie where it began.
int Weight(const NoteAnalysis &found, int k) {
    auto amplitude = [&](std::size_t j) { return std::hypot(found.sine[j], found.cosine[j]); };
    double strongest = 0;
    for (std::size_t j = 0; j < HarmonicCount; ++j) {
        strongest = std::max(strongest, amplitude(j));
    }
    return strongest > 0 ? int(std::lround(100 * amplitude(std::size_t(k)) / strongest)) : 0;
}

TEST(HardNotes, ANoteOutsideTheWindowsRangeIsFoundAtItsOwnPitchAndSaidToBeOutside) {
    struct Case {
        const char *what;
        double hz;
        std::vector<double> harmonics;
        NoteProblem problem;
    } cases[] = {
        {"a contrabass E1 with a weak fundamental", 41.2, {0.3, 1.0, 0.8, 0.7, 0.5, 0.4, 0.3, 0.2, 0.1}, NoteProblem::BelowRange},
        {"a low tone of 14 harmonics", 41.2, std::vector<double>(14, 0.5), NoteProblem::BelowRange},
        {"a sine at 2 kHz", 2000, {1.0}, NoteProblem::AboveRange},
        {"a flute C7", 2093, Flutey, NoteProblem::AboveRange},
        {"a piccolo B6", 1975.5, Flutey, NoteProblem::AboveRange},
    };
    for (const Case &c : cases) {
        for (double rate : {44100.0, 48000.0}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(rate)));
            const NoteAnalysis found = AnalyseNote(Sound({{Steady(c.hz), Steady(1), c.harmonics}}, rate, 2, 0.2, 1.8), rate);
            EXPECT_FALSE(found.steady);
            EXPECT_EQ(found.problem, c.problem);
            EXPECT_NEAR(found.fundamentalHz, c.hz, c.hz * 1e-3);
        }
    }
    // Just inside the range, the recipe is given.
    for (double hz : {55.0, 880.0}) {
        const NoteAnalysis found = AnalyseNote(Sound({{Steady(hz), Steady(1), Flutey}}, 44100, 1.5, 0.1, 1.4), 44100);
        EXPECT_TRUE(found.steady) << hz;
        EXPECT_NEAR(found.fundamentalHz, hz, 0.05);
    }
}

TEST(HardNotes, TheSteadyPartIsTakenPastALongAttackAndASwellAndInsideTheNote) {
    // A trumpet-like scoop: 300 ms rising from a semitone below, thin at first.
    const Voice scoop{[](double t) { return 261.63 * std::pow(2.0, -std::max(0.0, 0.3 - t) / 0.3 / 12); },
                      [](double t) { return std::min(1.0, 0.2 + t / 0.3); }, Brassy};
    const NoteAnalysis trumpet = AnalyseNote(Sound({scoop}, 44100, 2.5, 0.1, 2.2), 44100);
    ASSERT_TRUE(trumpet.steady);
    EXPECT_NEAR(trumpet.fundamentalHz, 261.63, 0.05);
    EXPECT_GE(trumpet.fromSeconds, 0.39) << "the stretch starts past the scoop, which ends at 0.4 s";
    EXPECT_LE(trumpet.toSeconds, 2.2) << "and ends inside the note";
    EXPECT_GT(trumpet.explained, 0.97);
    EXPECT_EQ(Weight(trumpet, 1), 100);
    EXPECT_NEAR(Weight(trumpet, 0), 50, 2);
    EXPECT_NEAR(Weight(trumpet, 4), 40, 2);
    EXPECT_EQ(trumpet.doubt, NoteDoubt::None);

    // A clarinet-like swell, twice as loud over two seconds: a stretch short enough to stay
    // explained by steady harmonics.
    const Voice swell{Steady(196), [](double t) { return 0.5 + 0.25 * t; }, Reedy};
    const NoteAnalysis clarinet = AnalyseNote(Sound({swell}, 44100, 2.4, 0.1, 2.1), 44100);
    ASSERT_TRUE(clarinet.steady);
    EXPECT_GT(clarinet.explained, 0.97);
    EXPECT_NEAR(Weight(clarinet, 2), 60, 2);
    EXPECT_LE(clarinet.toSeconds - clarinet.fromSeconds, 1.0);
}

TEST(HardNotes, AShortNoteSurroundedBySilenceIsAnalysedOverItselfAlone) {
    for (double length : {0.05, 0.12, 0.3}) {
        SCOPED_TRACE(std::to_string(length) + " s");
        const NoteAnalysis found = AnalyseNote(Sound({{Steady(220), Steady(1), Reedy}}, 44100, 1.0 + length, 0.5, 0.5 + length), 44100);
        ASSERT_TRUE(found.steady);
        EXPECT_NEAR(found.fundamentalHz, 220, 0.5);
        EXPECT_GE(found.fromSeconds, 0.5 - 0.002);
        EXPECT_LE(found.toSeconds, 0.5 + length + 0.002);
        EXPECT_GT(found.explained, 0.95);
        EXPECT_NEAR(Weight(found, 2), 60, 3);
        EXPECT_NEAR(Weight(found, 4), 40, 3);
    }
}

TEST(HardNotes, TwoNotesOrAGlideAreGivenWithTheDoubtThatTheyAreNotOneSteadyTone) {
    // Two notes a fifth or a third apart repeat at a common, lower period, with the fundamental
    // of it weak or absent; the 14 harmonics of that period may still leave much unexplained.
    const std::vector<NoteDoubt> twoNotes = {NoteDoubt::WeakFundamental, NoteDoubt::LittleExplained};
    struct Case {
        const char *what;
        std::vector<Voice> voices;
        std::vector<NoteDoubt> doubts;
        double hz; // where one pitch is told
    } cases[] = {
        {"a fifth of sines", {{Steady(220), Steady(1), {1.0}}, {Steady(330), Steady(1), {1.0}}}, twoNotes, 110},
        {"a clarinet C4 and E4", {{Steady(261.63), Steady(1), Reedy}, {Steady(329.63), Steady(1), Reedy}}, twoNotes, 0},
        {"a glide from 220 to 330 Hz",
         {{[](double t) { return 220 * std::pow(1.5, t / 1.5); }, Steady(1), Reedy}},
         {NoteDoubt::PitchMoves},
         0},
        {"one clarinet note", {{Steady(261.63), Steady(1), Reedy}}, {NoteDoubt::None}, 261.63},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const NoteAnalysis found = AnalyseNote(Sound(c.voices, 44100, 1.7, 0.1, 1.6), 44100);
        ASSERT_TRUE(found.steady) << "the numbers are kept";
        EXPECT_NE(std::find(c.doubts.begin(), c.doubts.end(), found.doubt), c.doubts.end()) << int(found.doubt);
        if (c.hz > 0) {
            EXPECT_NEAR(found.fundamentalHz, c.hz, 0.05);
        }
    }
    // The glide is told at a pitch it passes through, not an octave below it.
    const NoteAnalysis glide = AnalyseNote(Sound(cases[2].voices, 44100, 1.7, 0.1, 1.6), 44100);
    EXPECT_GE(glide.fundamentalHz, 219);
    EXPECT_LE(glide.fundamentalHz, 331);
}

TEST(HardNotes, AStretchAStudentChoosesIsAnalysedAlone) {
    // A note whose second half has other harmonics: each half chosen gives its own recipe.
    std::vector<float> x = Sound({{Steady(220), Steady(1), {1.0, 1.0}}}, 44100, 2.0, 0.0, 1.0);
    const std::vector<float> later = Sound({{Steady(220), Steady(1), {1.0, 0, 0.5}}}, 44100, 2.0, 1.0, 2.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] += later[i];
    }
    const NoteAnalysis first = AnalyseStretch(x, 44100, 0.2, 0.6), second = AnalyseStretch(x, 44100, 1.3, 1.8);
    ASSERT_TRUE(first.steady && second.steady);
    EXPECT_EQ(Weight(first, 1), 100);
    EXPECT_EQ(Weight(first, 2), 0);
    EXPECT_EQ(Weight(second, 1), 0);
    EXPECT_EQ(Weight(second, 2), 50);
    EXPECT_DOUBLE_EQ(second.fromSeconds, 1.3);
    EXPECT_NEAR(second.toSeconds, 1.8, 1e-4);
    EXPECT_EQ(first.overTime.frames.size(), second.overTime.frames.size()) << "the picture is of the whole note";
}

} // namespace
} // namespace stemning
