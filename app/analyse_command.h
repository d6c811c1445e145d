#pragma once

#include "setup.h"

#include <QString>

#include <optional>
#include <string>

namespace stemning::app {

// A recording analysed into a lesson: the setup (the frequency to the nearest whole Hz, the
// weights, a title from the file's name, and what the analysis found), and the line for
// standard error that says what was found, or why there is no lesson.
struct AnalysedRecording {
    std::optional<lesson::Setup> setup;
    QString line;
};

// Reads the audio file at `path` (the file system's bytes) and analyses its note's steadiest stretch.
AnalysedRecording AnalyseRecordingFile(const std::string &path);

} // namespace stemning::app
