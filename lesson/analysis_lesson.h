#pragma once

#include "note_analysis.h"
#include "setup.h"

#include <optional>
#include <string>

namespace stemning::lesson {

// The lesson an analysed note makes, for the window, the command line and the page alike:
// the frequency to the nearest whole Hz, the weights, the title given (the recording's name),
// and what the analysis found, its stretch counted from the recording's start, which lies
// `startSeconds` before the analysed samples; the rest as the window starts.
Setup LessonFromAnalysis(const NoteAnalysis &found, std::string title, double startSeconds = 0);

// The note a setup keeps of the analysis that made `found`: kept while the weights and the
// frequency are still what the analysis found, dropped once the recipe is the user's own.
std::optional<AnalysisNote> AnalysisStillHeld(const Setup &current, const Setup &found);

// What the analysis found, as the window says it: "klarinet.wav: grundtone 196,2 Hz, 14
// deltoner forklarer 99 %, fra 0,35 til 1,35 s", and the doubt, where there is one, after it.
std::string AnalysisSummary(const std::string &name, const AnalysisNote &note, NoteDoubt doubt = NoteDoubt::None);

// Why a recording named `shown` gave no lesson, as the window says it: `cutShort` where the
// sound went on past what the analysis keeps.
std::string AnalysisProblem(const NoteAnalysis &found, const std::string &shown, bool cutShort);

// The doubt alone, as a sentence; empty where there is none.
std::string AnalysisDoubt(NoteDoubt doubt);


} // namespace stemning::lesson
