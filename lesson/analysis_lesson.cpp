/*
 * Turns the result of analysing a recording into a lesson setup and into the sentences that report
 * it. LessonFromAnalysis builds the setup, which later serves as the reference AnalysisStillHeld
 * compares the current one with; AnalysisProblem words the case where no lesson came out. The
 * functions keep no state between calls, and sentences are looked up with Tr before Fill puts the
 * values in.
 */
#include "analysis_lesson.h"

#include "catalogue.h"
#include "harmonic_numbers.h"
#include "working_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stemning::lesson {

using text::Fill;
using text::Tr;

Setup LessonFromAnalysis(const NoteAnalysis &found, std::string title, double startSeconds) {
    Setup setup;
    setup.sine = found.sine;
    setup.cosine = found.cosine;
    // Rounded first, then clamped, so 880.4 gives 880 and the result stays within the 55 to 880
    // that the setup reader accepts. The unrounded value is kept in the analysis note below.
    setup.frequency = static_cast<int>(std::clamp<long>(std::lround(found.fundamentalHz), 55, 880));
    setup.title = std::move(title);
    setup.analysis = AnalysisNote{found.fundamentalHz, found.explained, startSeconds + found.fromSeconds,
                                  startSeconds + found.toSeconds};
    return setup;
}

std::optional<AnalysisNote> AnalysisStillHeld(const Setup &current, const Setup &found) {
    // Only what the analysis determined is compared: a new volume, length, title or vibrato keeps
    // the note.
    if (current.sine == found.sine && current.cosine == found.cosine && current.frequency == found.frequency) {
        return found.analysis;
    }
    return std::nullopt;
}

std::string AnalysisDoubt(NoteDoubt doubt) {
    const char *why = nullptr;
    switch (doubt) {
    case NoteDoubt::None:
        return {};
    case NoteDoubt::PitchMoves:
        // N_ leaves the phrase as the lookup key; the translation happens at Tr(why) below.
        why = N_("tonehøjden ændrer sig undervejs");
        break;
    case NoteDoubt::WeakFundamental:
        why = N_("grundtonen er næsten ikke til stede");
        break;
    case NoteDoubt::LittleExplained:
        why = N_("deltonerne forklarer for lidt af lyden");
        break;
    }
    return Fill(Tr("Det er måske ikke én stabil tone (måske to toner, en glidetone eller støj): {1}."), {Tr(why)});
}

std::string AnalysisSummary(const std::string &name, const AnalysisNote &note, NoteDoubt doubt) {
    std::string summary = Fill(Tr("{1}: grundtone {2} Hz, 14 deltoner forklarer {3} %"),
                               {name, DecimalText(note.fundamentalHz, 1), std::to_string(std::lround(note.explained * 100))});
    // Equal ends mean that the stretch is not known, so it is left out.
    if (note.toSeconds > note.fromSeconds) {
        summary += Fill(Tr(", fra {1} til {2} s"), {DecimalText(note.fromSeconds, 2), DecimalText(note.toSeconds, 2)});
    }
    if (doubt != NoteDoubt::None) {
        summary += ". " + AnalysisDoubt(doubt);
    }
    return summary;
}

std::string AnalysisProblem(const NoteAnalysis &found, const std::string &shown, bool cutShort) {
    switch (found.problem) {
    case NoteProblem::BelowRange:
    case NoteProblem::AboveRange: {
        const bool below = found.problem == NoteProblem::BelowRange;
        return Fill(below ? Tr("Kunne ikke bruge tonen i {1}: tonen ligger under 55 Hz (grundtonen er {2} Hz).")
                          : Tr("Kunne ikke bruge tonen i {1}: tonen ligger over 880 Hz (grundtonen er {2} Hz)."),
                    {shown, DecimalText(found.fundamentalHz, 1)});
    }
    // Neither case has a pitch to report, so both fall through to the general messages below.
    case NoteProblem::None:
    case NoteProblem::NoSteadyTone:
        break;
    }
    if (cutShort) {
        return Fill(Tr("Kunne ikke finde en stabil tone i de første {1} sekunder med lyd i {2}."),
                    {std::to_string(int(KeptSeconds)), shown});
    }
    return Fill(Tr("Kunne ikke finde en stabil tone i {1}."), {shown});
}

} // namespace stemning::lesson
