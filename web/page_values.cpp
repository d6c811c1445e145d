/*
 * Translates between the page's JavaScript object and the setup in C++, in both directions.
 * Reading falls back per value where the page leaves one out or gives another type, and runs a
 * second time on the nested `found` object to recover an analysis note. Writing yields an object
 * of the same shape, so a written setup that carries a note can come back as `found`. The controls
 * for a sound are then taken from the setup, with the silenced harmonics read straight from the
 * page.
 */
#include "page_values.h"

#include "analysis_lesson.h"

#include <string>

namespace stemning::web {
namespace {

using emscripten::val;

int Number(const val &page, const char *key, int fallback) {
    const val v = page[key];
    return v.isNumber() ? v.as<int>() : fallback;
}

std::string Text(const val &page, const char *key, const std::string &fallback) {
    const val v = page[key];
    return v.isString() ? v.as<std::string>() : fallback;
}

double Decimal(const val &page, const char *key) {
    const val v = page[key];
    return v.isNumber() ? v.as<double>() : 0;
}

// JavaScript's typeof also gives "object" for null, hence the separate test; a missing key gives
// "undefined" and fails.
bool IsObject(const val &v) { return !v.isNull() && v.typeOf().as<std::string>() == "object"; }

val Weights(const std::array<int, 14> &weights) {
    val out = val::array();
    for (int w : weights) {
        out.call<void>("push", w);
    }
    return out;
}

} // namespace

lesson::Setup SetupOf(const val &page) {
    lesson::Setup setup;
    // The weights have no fallback: both arrays must be there and hold a number for each harmonic.
    for (int k = 0; k < HarmonicCount; ++k) {
        setup.sine[k] = page["sine"][k].as<int>();
        setup.cosine[k] = page["cosine"][k].as<int>();
    }
    setup.volume = Number(page, "volume", setup.volume);
    setup.durationMs = Number(page, "durationMs", setup.durationMs);
    setup.frequency = Number(page, "frequency", setup.frequency);
    // Only the boolean true counts; 1 or "true" reads as off.
    setup.vibrato = page["vibrato"].isTrue();
    setup.vibratoText = Text(page, "vibratoText", setup.vibratoText);
    setup.title = Text(page, "title", {});
    setup.note = Text(page, "note", {});
    const val found = page["found"];
    if (IsObject(found) && IsObject(found["analysis"])) {
        lesson::Setup analysed = SetupOf(found);
        const val note = found["analysis"];
        analysed.analysis = lesson::AnalysisNote{note["fundamentalHz"].as<double>(), note["explained"].as<double>(),
                                                 Decimal(note, "fromSeconds"), Decimal(note, "toSeconds")};
        // Compares the two setups, so every control must be read by now.
        setup.analysis = lesson::AnalysisStillHeld(setup, analysed);
    }
    return setup;
}

val ValueOf(const lesson::Setup &setup) {
    val out = val::object();
    out.set("sine", Weights(setup.sine));
    out.set("cosine", Weights(setup.cosine));
    out.set("volume", setup.volume);
    out.set("durationMs", setup.durationMs);
    out.set("frequency", setup.frequency);
    out.set("vibrato", setup.vibrato);
    out.set("vibratoText", val(setup.vibratoText));
    out.set("title", val(setup.title));
    out.set("note", val(setup.note));
    if (setup.analysis) {
        val note = val::object();
        note.set("fundamentalHz", setup.analysis->fundamentalHz);
        note.set("explained", setup.analysis->explained);
        note.set("fromSeconds", setup.analysis->fromSeconds);
        note.set("toSeconds", setup.analysis->toSeconds);
        out.set("analysis", note);
    }
    return out;
}

ControlValues HeardControlsOf(const val &page, const lesson::Setup &setup) {
    ControlValues values = ControlsOf(setup);
    // The mask drops bits beyond the harmonics before the narrowing to 16 bits. A `silenced` of 5,
    // binary 101, marks bits 0 and 2; a missing one silences nothing.
    values.listening.silenced = static_cast<std::uint16_t>(Number(page, "silenced", 0) & AllHarmonics);
    return values;
}

// Filled by position, so the order must match the fields of ControlValues. The setup has to
// outlive the result.
ControlValues ControlsOf(const lesson::Setup &setup) {
    return {setup.sine, setup.cosine, setup.volume, setup.durationMs, setup.frequency, setup.vibrato, setup.vibratoText};
}

} // namespace stemning::web
