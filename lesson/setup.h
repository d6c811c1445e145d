#pragma once

#include <array>
#include <optional>
#include <string>

namespace stemning::lesson {

// Everything the window's controls hold, as a teacher would write it down: the weights as the
// readouts show them (-100..100; the top of a slider is 100), the volume (0..127), the length
// in milliseconds (0..5000 in steps of 50), the frequency in Hz (55..880), whether "Vibrato"
// is ticked and the text in its field, and an optional title and note. The defaults are the
// window's start state: the plain sine.
// What the analysis of a recording said of the setup it made: the fundamental in Hz, the
// share of the recording's energy that the 14 harmonics explain (0..1), and the stretch of the
// recording analysed, in seconds from its start (both 0 where it is not known).
struct AnalysisNote {
    double fundamentalHz = 0;
    double explained = 0;
    double fromSeconds = 0, toSeconds = 0;
    bool operator==(const AnalysisNote &) const = default;
};

struct Setup {
    std::array<int, 14> sine{100};
    std::array<int, 14> cosine{};
    int volume = 60;
    int durationMs = 2500;
    int frequency = 440;
    bool vibrato = false;
    std::string vibratoText = "4"; // UTF-8, as are the title and the note
    std::string title;
    std::string note;
    std::optional<AnalysisNote> analysis; // for a setup made from a recording

    bool operator==(const Setup &) const = default;
};

} // namespace stemning::lesson
