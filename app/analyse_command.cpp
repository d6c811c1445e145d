#include "analyse_command.h"

#include "analysis_lesson.h"
#include "audio.h"
#include "note_analysis.h"
#include "recording_lesson.h"
#include "safe_file.h"
#include "working_rate.h"

#include <QFileInfo>

#include <cmath>

namespace stemning::app {
namespace {

// Why the note gives no lesson, in the terms of the other reasons on standard error.
QString Refusal(const NoteAnalysis &found, const recording::Recording &read) {
    switch (found.problem) {
    case NoteProblem::BelowRange:
        return QStringLiteral("the note lies below 55 Hz (its fundamental is %1 Hz)").arg(found.fundamentalHz, 0, 'f', 2);
    case NoteProblem::AboveRange:
        return QStringLiteral("the note lies above 880 Hz (its fundamental is %1 Hz)").arg(found.fundamentalHz, 0, 'f', 2);
    case NoteProblem::None:
    case NoteProblem::NoSteadyTone:
        break;
    }
    return read.cutShort ? QStringLiteral("no steady tone in the first %1 s of sound").arg(int(KeptSeconds))
                         : QStringLiteral("no steady tone");
}

QString Doubt(NoteDoubt doubt) {
    switch (doubt) {
    case NoteDoubt::PitchMoves:
        return QStringLiteral("the pitch moves");
    case NoteDoubt::WeakFundamental:
        return QStringLiteral("the fundamental is nearly absent");
    case NoteDoubt::LittleExplained:
        return QStringLiteral("the harmonics explain too little of the sound");
    case NoteDoubt::None:
        break;
    }
    return {};
}

} // namespace

AnalysedRecording AnalyseRecordingFile(const std::string &path) {
    const QString shown = QString::fromStdString(exporting::PathForMessage(path));
    const recording::Recording read = audio::ReadRecording(path);
    if (!read.error.empty()) {
        return {std::nullopt, QStringLiteral("stemning: cannot read '%1': %2").arg(shown, QString::fromStdString(read.error))};
    }
    std::string error;
    const NoteAnalysis found = recording::AnalyseRecording(read, error);
    if (!error.empty() || !found.steady) {
        const QString why = error.empty() ? Refusal(found, read) : QString::fromStdString(error);
        return {std::nullopt, QStringLiteral("stemning: cannot analyse '%1': %2").arg(shown, why)};
    }
    const lesson::Setup setup = recording::LessonFromAnalysis(found, QString::fromLocal8Bit(path.c_str()), read.startSeconds);
    QString summary = QStringLiteral("stemning: %1: fundamental %2 Hz, the 14 harmonics explain %3 %, from %4 to %5 s")
                          .arg(QFileInfo(shown).fileName())
                          .arg(found.fundamentalHz, 0, 'f', 2)
                          .arg(std::lround(found.explained * 100))
                          .arg(setup.analysis->fromSeconds, 0, 'f', 2)
                          .arg(setup.analysis->toSeconds, 0, 'f', 2);
    if (found.doubt != NoteDoubt::None) {
        summary += QStringLiteral("; perhaps not one steady tone (two notes, a glide or noise): %1").arg(Doubt(found.doubt));
    }
    return {setup, summary};
}

} // namespace stemning::app
