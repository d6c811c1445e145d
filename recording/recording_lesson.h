#pragma once

#include "note_analysis.h"
#include "read_recording.h"
#include "setup.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace stemning::recording {

// The lesson an analysed note makes, for the window and the command line alike: the frequency
// to the nearest whole Hz, the weights, the title from the recording's file name, and what the
// analysis found; the rest as the window starts.
lesson::Setup LessonFromAnalysis(const NoteAnalysis &found, const QString &fileName, double startSeconds = 0);

// The analysis of a recording as read; memory running out sets `error` to the reason (and
// gives no steady tone) rather than ending the program.
NoteAnalysis AnalyseRecording(const Recording &read, std::string &error);

// The stretch of a recording from `fromSeconds` to `toSeconds` (from the file's start) that a
// student chose, analysed; the same for memory.
NoteAnalysis AnalyseChosenStretch(const Recording &read, double fromSeconds, double toSeconds, std::string &error);

// The first `seconds` of a recording as a WAVE image of 16-bit mono samples at its own rate, so
// that it is heard as it was recorded.
std::vector<std::uint8_t> WaveImageOf(const Recording &recording, double seconds);
// The stretch from `fromSeconds` to `toSeconds` (from the recording's start) alike.
std::vector<std::uint8_t> WaveImageOfStretch(const Recording &recording, double fromSeconds, double toSeconds);

} // namespace stemning::recording
