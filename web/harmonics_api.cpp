// The harmonics view for the page: each harmonic's row and curve, what is heard, the triads'
// beating partials and the phases mixed, all from the core the window uses.
#include "curve_pixels.h"
#include "harmonic_numbers.h"
#include "harmonic_texts.h"
#include "heard_harmonics.h"
#include "page_values.h"
#include "phase_mix.h"
#include "sample_renderer.h"
#include "parse_vibrato_offset.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <vector>

namespace stemning::web {
namespace {

using emscripten::val;

HarmonicTable WeightsOf(const lesson::Setup &setup) { return SoundOf(ControlsOf(setup), ModeTone).table; }

// Two periods of a curve, at the plot's 201 points.
val CurveValues(const std::function<double(double)> &value) {
    std::vector<double> values(PlotPointCount);
    for (int i = 0; i < PlotPointCount; ++i) {
        values[static_cast<std::size_t>(i)] = value(PlotPhase(i));
    }
    return TypedCopy("Float64Array", values);
}

// {listening, sumText, sumSpoken, sum: [201], rows: [{number, peak, shown, spoken, silenced,
// solo, curve: [201]}]} for the page's values and its `silenced`.
val HarmonicsFor(const val &page) {
    const lesson::Setup setup = SetupOf(page);
    const HarmonicTable table = WeightsOf(setup);
    const ControlValues heardValues = HeardControlsOf(page, setup);
    const Listening listening = heardValues.listening;
    const HarmonicTable heard = HeardTable(table, listening);
    const std::vector<HarmonicRow> rows = HarmonicRows(table, setup.frequency);
    val out = val::object();
    val list = val::array();
    for (const HarmonicRow &row : rows) {
        const int k = row.number - 1;
        val item = val::object();
        item.set("number", row.number);
        item.set("peak", HarmonicPeak(table, k));
        item.set("shown", ShownRow(row, listening));
        item.set("spoken", SpokenRow(row, listening));
        item.set("silenced", IsSilenced(listening, k));
        item.set("solo", IsSolo(listening, k));
        item.set("curve", CurveValues([&](double x) { return HarmonicPartValue(table, k, x); }));
        list.call<void>("push", item);
    }
    out.set("rows", list);
    out.set("listening", ListeningText(rows, listening));
    out.set("sumText", SumRowText());
    out.set("sumSpoken", SpokenSumRow(rows, listening));
    out.set("sum", CurveValues([&](double x) { return WaveValue(heard, x); }));
    return out;
}

// [{shown, spoken}] of the triad of `mode` ("REN" or "TEMP"), or the one line saying none are close.
val TriadBeatsFor(const val &page, const std::string &mode) {
    const lesson::Setup setup = SetupOf(page);
    const auto pairs = TriadBeatPairs(WeightsOf(setup), mode == ModePure ? ModePure : ModeTempered, setup.frequency);
    val out = val::array();
    for (const BeatPair &pair : pairs) {
        val item = val::object();
        item.set("shown", BeatPairText(pair));
        item.set("spoken", SpokenBeatPair(pair));
        out.call<void>("push", item);
    }
    if (pairs.empty()) {
        val item = val::object();
        item.set("shown", NoCloseBeatsText());
        item.set("spoken", NoCloseBeatsText());
        out.call<void>("push", item);
    }
    return out;
}

// The just triad's voices against their vibrato partners, or "" while "Vibrato" is off.
std::string PartnerBeatsFor(const val &page) {
    const lesson::Setup setup = SetupOf(page);
    const int offset = setup.vibrato ? ParseVibratoOffset(setup.vibratoText) : 0;
    return PartnerBeatsText(PartnerBeats(ModePure, setup.frequency, offset, DefaultVibratoReference));
}

// {sine, cosine}: the page's weights with their phases mixed by `seed`.
val MixedPhasesFor(const val &page, double seed) {
    const HarmonicTable mixed = MixPhases(WeightsOf(SetupOf(page)), static_cast<std::uint64_t>(seed));
    val out = val::object();
    val sine = val::array(), cosine = val::array();
    for (int k = 0; k < HarmonicCount; ++k) {
        sine.call<void>("push", mixed.SineCoefficients[k]);
        cosine.call<void>("push", mixed.CosineCoefficients[k]);
    }
    out.set("sine", sine);
    out.set("cosine", cosine);
    return out;
}

// What is heard after harmonic k is silenced or sounds again (`solo` false), or is kept alone
// or not any more (`solo` true), as bits of silenced harmonics.
int ListeningAfter(int silenced, int k, bool solo) {
    const Listening now{static_cast<std::uint16_t>(silenced & AllHarmonics)};
    return (solo ? SoloToggled(now, k) : WithMuted(now, k, !IsSilenced(now, k))).silenced;
}

} // namespace

EMSCRIPTEN_BINDINGS(stemning_harmonics) {
    emscripten::function("listeningAfter", &ListeningAfter);
    emscripten::function("harmonics", &HarmonicsFor);
    emscripten::function("triadBeats", &TriadBeatsFor);
    emscripten::function("partnerBeats", &PartnerBeatsFor);
    emscripten::function("mixedPhases", &MixedPhasesFor);
}

} // namespace stemning::web
