#include "analysis_lesson.h"

#include "working_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stemning::lesson {

Setup LessonFromAnalysis(const NoteAnalysis &found, std::string title, double startSeconds) {
    Setup setup;
    setup.sine = found.sine;
    setup.cosine = found.cosine;
    setup.frequency = static_cast<int>(std::clamp<long>(std::lround(found.fundamentalHz), 55, 880));
    setup.title = std::move(title);
    setup.analysis = AnalysisNote{found.fundamentalHz, found.explained, startSeconds + found.fromSeconds,
                                  startSeconds + found.toSeconds};
    return setup;
}

std::optional<AnalysisNote> AnalysisStillHeld(const Setup &current, const Setup &found) {
    if (current.sine == found.sine && current.cosine == found.cosine && current.frequency == found.frequency) {
        return found.analysis;
    }
    return std::nullopt;
}

std::string DanishDecimal(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '.', ',');
    return shown;
}

std::string AnalysisDoubt(NoteDoubt doubt) {
    const char *why = nullptr;
    switch (doubt) {
    case NoteDoubt::None:
        return {};
    case NoteDoubt::PitchMoves:
        why = "tonehøjden ændrer sig undervejs";
        break;
    case NoteDoubt::WeakFundamental:
        why = "grundtonen er næsten ikke til stede";
        break;
    case NoteDoubt::LittleExplained:
        why = "deltonerne forklarer for lidt af lyden";
        break;
    }
    return std::string("Det er måske ikke én stabil tone (måske to toner, en glidetone eller støj): ") + why + ".";
}

std::string AnalysisSummary(const std::string &name, const AnalysisNote &note, NoteDoubt doubt) {
    std::string summary = name + ": grundtone " + DanishDecimal(note.fundamentalHz, 1) + " Hz, 14 deltoner forklarer " +
                          std::to_string(std::lround(note.explained * 100)) + " %";
    if (note.toSeconds > note.fromSeconds) {
        summary += ", fra " + DanishDecimal(note.fromSeconds, 2) + " til " + DanishDecimal(note.toSeconds, 2) + " s";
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
        return "Kunne ikke bruge tonen i " + shown + ": tonen ligger " + (below ? "under 55" : "over 880") +
               " Hz (grundtonen er " + DanishDecimal(found.fundamentalHz, 1) + " Hz).";
    }
    case NoteProblem::None:
    case NoteProblem::NoSteadyTone:
        break;
    }
    if (cutShort) {
        return "Kunne ikke finde en stabil tone i de første " + std::to_string(int(KeptSeconds)) + " sekunder med lyd i " +
               shown + ".";
    }
    return "Kunne ikke finde en stabil tone i " + shown + ".";
}

} // namespace stemning::lesson
