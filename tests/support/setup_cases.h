#pragma once

// Setups a teacher might keep, for the tests of the setup file and of the window's lessons.
#include "presets.h"
#include "setup.h"

#include <vector>

namespace stemning::testing {

inline lesson::Setup Preset(const SinePositions &positions) {
    lesson::Setup setup;
    for (int k = 0; k < HarmonicCount; ++k) {
        setup.sine[k] = -positions[k];
    }
    return setup;
}

// Setups a teacher might keep: the presets, the extremes of every control, vibrato with odd
// texts, a title and note with Danish letters and quotes.
inline std::vector<lesson::Setup> SetupCases() {
    std::vector<lesson::Setup> cases = {lesson::Setup{}, Preset(SawtoothPositions), Preset(SquarePositions), Preset(TrianglePositions)};
    lesson::Setup extremes;
    for (int k = 0; k < HarmonicCount; ++k) {
        extremes.sine[k] = k % 2 == 0 ? 100 : -100;
        extremes.cosine[k] = k % 3 == 0 ? -100 : 37;
    }
    extremes.volume = 127;
    extremes.durationMs = 5000;
    extremes.frequency = 880;
    cases.push_back(extremes);
    lesson::Setup low = extremes;
    low.volume = 0;
    low.durationMs = 0;
    low.frequency = 55;
    cases.push_back(low);
    for (const char *text : {"3", "-7", "$1F", " 12abc", "", "99999999999", "æøå"}) {
        lesson::Setup vibrato = Preset(SawtoothPositions);
        vibrato.vibrato = true;
        vibrato.vibratoText = text;
        vibrato.frequency = 220;
        cases.push_back(vibrato);
    }
    lesson::Setup unticked;
    unticked.vibratoText = "9"; // a text kept while the box is not ticked
    unticked.title = "Øvelse 3: \"ren\" kvint";
    unticked.note = "Lyt efter svævningerne.\nSå: skift til tempereret.";
    cases.push_back(unticked);
    return cases;
}

} // namespace stemning::testing
