/*
 * Takes a recording through reading, analysis and lesson building, and stops at the first step
 * that fails. A failure gives no setup and a line with the reason, a success gives a setup and a
 * summary, so callers test the setup and can print the line either way.
 */
#include "analyse_command.h"

#include "note_analysis.h"
#include "audio.h"
#include "recording_lesson.h"
#include "safe_file.h"

#include <QFileInfo>

#include <cmath>

namespace stemning::app {

AnalysedRecording AnalyseRecordingFile(const std::string &path) {
    const QString shown = QString::fromStdString(exporting::PathForMessage(path));
    const recording::Recording read = audio::ReadRecording(path);
    if (!read.error.empty()) {
        return {std::nullopt, QStringLiteral("stemning: cannot read '%1': %2").arg(shown, QString::fromStdString(read.error))};
    }
    const NoteAnalysis found = AnalyseNote(read.samples, read.rate);
    if (!found.steady) {
        return {std::nullopt, QStringLiteral("stemning: cannot analyse '%1': no steady tone").arg(shown)};
    }
    const lesson::Setup setup = recording::LessonFromAnalysis(found, QString::fromLocal8Bit(path.c_str()));
    const QString summary = QStringLiteral("stemning: %1: fundamental %2 Hz, the 14 harmonics explain %3 %")
                                .arg(QFileInfo(shown).fileName())
                                .arg(found.fundamentalHz, 0, 'f', 2)
                                .arg(std::lround(found.explained * 100));
    return {setup, summary};
}

} // namespace stemning::app
