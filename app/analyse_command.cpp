/*
 * Turns a recording into a lesson in two stages, reading and then analysing, and stops at the
 * first that fails. Each failure becomes a finished message with no setup, so callers test the
 * setup rather than the text. The message already carries the "stemning: " prefix, which is why
 * the command line prints it directly and not through Say.
 */
#include "analyse_command.h"

#include "analysis_lesson.h"
#include "audio.h"
#include "note_analysis.h"
#include "recording_lesson.h"
#include "safe_file.h"
#include "system_reason.h"
#include "tr.h"
#include "working_rate.h"

#include <QFileInfo>

#include <cmath>

namespace stemning::app {
namespace {

using ui::Tr;

// Why the note gives no lesson, in the terms of the other reasons on standard error.
QString Refusal(const NoteAnalysis &found, const recording::Recording &read) {
    switch (found.problem) {
    case NoteProblem::BelowRange:
        return Tr("tonen ligger under 55 Hz (grundtonen er %1 Hz)").arg(found.fundamentalHz, 0, 'f', 2);
    case NoteProblem::AboveRange:
        return Tr("tonen ligger over 880 Hz (grundtonen er %1 Hz)").arg(found.fundamentalHz, 0, 'f', 2);
    // With no range problem to name, both cases fall through to the general answer below.
    case NoteProblem::None:
    case NoteProblem::NoSteadyTone:
        break;
    }
    return read.cutShort ? Tr("ingen stabil tone i de første %1 s med lyd").arg(int(KeptSeconds))
                         : Tr("ingen stabil tone");
}

// The phrase is appended to the summary of an accepted note; None gives an empty string, which the
// caller avoids by testing first.
QString Doubt(NoteDoubt doubt) {
    switch (doubt) {
    case NoteDoubt::PitchMoves:
        return Tr("tonehøjden ændrer sig undervejs");
    case NoteDoubt::WeakFundamental:
        return Tr("grundtonen er næsten ikke til stede");
    case NoteDoubt::LittleExplained:
        return Tr("deltonerne forklarer for lidt af lyden");
    case NoteDoubt::None:
        break;
    }
    return {};
}

} // namespace

AnalysedRecording AnalyseRecordingFile(const std::string &path) {
    // Only for messages; the file is opened with the original bytes in `path`.
    const QString shown = QString::fromStdString(exporting::PathForMessage(path));
    const recording::Recording read = audio::ReadRecording(path);
    if (!read.error.empty()) {
        return {std::nullopt, Tr("stemning: kan ikke læse '%1': %2").arg(shown, QString::fromStdString(lesson::DanishReasonText(read.error)))};
    }
    std::string error;
    const NoteAnalysis found = recording::AnalyseRecording(read, error);
    // A reported error takes precedence over the note's own problem as the reason given.
    if (!error.empty() || !found.steady) {
        const QString why = error.empty() ? Refusal(found, read) : QString::fromStdString(lesson::DanishReasonText(error));
        return {std::nullopt, Tr("stemning: kan ikke analysere '%1': %2").arg(shown, why)};
    }
    const lesson::Setup setup = recording::LessonFromAnalysis(found, QString::fromLocal8Bit(path.c_str()), read.startSeconds);
    // The share is rounded to a whole percentage: 0.876 is shown as 88. The times come from the
    // setup's analysis, which must therefore be filled in here.
    QString summary = Tr("stemning: %1: grundtone %2 Hz, de 14 deltoner forklarer %3 %, fra %4 til %5 s")
                          .arg(QFileInfo(shown).fileName())
                          .arg(found.fundamentalHz, 0, 'f', 2)
                          .arg(std::lround(found.explained * 100))
                          .arg(setup.analysis->fromSeconds, 0, 'f', 2)
                          .arg(setup.analysis->toSeconds, 0, 'f', 2);
    // A doubt does not refuse the lesson: the setup is still returned, with the warning added to
    // its line.
    if (found.doubt != NoteDoubt::None) {
        summary += Tr("; måske ikke én stabil tone (to toner, en glidetone eller støj): %1").arg(Doubt(found.doubt));
    }
    return {setup, summary};
}

} // namespace stemning::app
