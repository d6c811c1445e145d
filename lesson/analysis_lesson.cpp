/*
 * Carries the result of a note analysis into a lesson setup, tells whether a later setup still
 * matches it, and words it for display. The setup's own frequency is rounded and limited, while
 * its analysis note keeps the measured value.
 */
#include "analysis_lesson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stemning::lesson {

Setup LessonFromAnalysis(const NoteAnalysis &found, std::string title) {
    Setup setup;
    setup.sine = found.sine;
    setup.cosine = found.cosine;
    setup.frequency = static_cast<int>(std::clamp<long>(std::lround(found.fundamentalHz), 55, 880));
    setup.title = std::move(title);
    setup.analysis = AnalysisNote{found.fundamentalHz, found.explained};
    return setup;
}

// Title, volume, length and vibrato may differ without dropping the note.
std::optional<AnalysisNote> AnalysisStillHeld(const Setup &current, const Setup &found) {
    if (current.sine == found.sine && current.cosine == found.cosine && current.frequency == found.frequency) {
        return found.analysis;
    }
    return std::nullopt;
}

std::string AnalysisSummary(const std::string &name, const AnalysisNote &note) {
    // One decimal, with the Danish decimal comma.
    char hz[32];
    std::snprintf(hz, sizeof hz, "%.1f", note.fundamentalHz);
    std::string shown = hz;
    std::replace(shown.begin(), shown.end(), '.', ',');
    // The share is rounded to a whole percentage, so 0.987 is shown as 99.
    return name + ": grundtone " + shown + " Hz, 14 deltoner forklarer " + std::to_string(std::lround(note.explained * 100)) +
           " %";
}

} // namespace stemning::lesson
