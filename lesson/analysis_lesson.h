#pragma once

#include "note_analysis.h"
#include "setup.h"

#include <optional>
#include <string>

namespace stemning::lesson {

// The lesson an analysed note makes, for the window, the command line and the page alike:
// the frequency to the nearest whole Hz, the weights, the title given (the recording's name),
// and what the analysis found; the rest as the window starts.
Setup LessonFromAnalysis(const NoteAnalysis &found, std::string title);

// The note a setup keeps of the analysis that made `found`: kept while the weights and the
// frequency are still what the analysis found, dropped once the recipe is the user's own.
std::optional<AnalysisNote> AnalysisStillHeld(const Setup &current, const Setup &found);

// What the analysis found, as the window says it: "klarinet.wav: grundtone 196,2 Hz, 14
// deltoner forklarer 99 %".
std::string AnalysisSummary(const std::string &name, const AnalysisNote &note);

} // namespace stemning::lesson
