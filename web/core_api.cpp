// What the page asks of the core: the designed window as data, a sound's WAVE image, the
// curve's pixels and the amplitudes. Everything is computed here, by the code the desktop
// window runs; the page only shows it.
#include "catalogue.h"
#include "curve_pixels.h"
#include "design_table.h"
#include "line_pixels.h"
#include "page_values.h"
#include "presets.h"
#include "sample_renderer.h"
#include "sound_recipe.h"
#include "typed_number.h"
#include "wave_image.h"
#include "window_texts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

namespace stemning::web {
namespace {

using emscripten::val;

const char *KindName(ui::ControlKind kind) {
    switch (kind) {
    case ui::ControlKind::Label: return "label";
    case ui::ControlKind::HorizontalSlider: return "slider";
    case ui::ControlKind::CheckBox: return "checkbox";
    case ui::ControlKind::Edit: return "edit";
    case ui::ControlKind::Button: return "button";
    case ui::ControlKind::Panel: return "panel";
    case ui::ControlKind::Bar: return "bar";
    case ui::ControlKind::Frame: return "frame";
    }
    return "";
}

val BoxValue(const ui::Box &box) {
    val out = val::object();
    out.set("left", box.left);
    out.set("top", box.top);
    out.set("width", box.width);
    out.set("height", box.height);
    return out;
}

// A designed text in the page's language.
val Text(const char *text) { return text == nullptr ? val::null() : val(std::string(text::Tr(text))); }

val ControlValue(const ui::ControlSpec &c) {
    val out = val::object();
    out.set("name", val(std::string(c.name)));
    out.set("kind", val(KindName(c.kind)));
    out.set("box", BoxValue(c.geometry));
    out.set("text", Text(c.text));
    out.set("visible", c.visible);
    out.set("enabled", c.enabled);
    out.set("grey", c.grey);
    out.set("minimum", c.minimum);
    out.set("maximum", c.maximum);
    out.set("position", c.position);
    out.set("hint", Text(c.hint));
    out.set("frame", Text(c.frame));
    return out;
}

val ColumnValue(const ui::HarmonicColumnSpec &c) {
    val out = val::object();
    out.set("sliderLeft", c.sliderLeft);
    out.set("sliderWidth", c.sliderWidth);
    out.set("sineValueName", val(std::string(c.sineValueName)));
    out.set("sineValueLeft", c.sineValueLeft);
    out.set("cosineValueName", val(std::string(c.cosineValueName)));
    out.set("cosineValueLeft", c.cosineValueLeft);
    out.set("amplitudeLeft", c.amplitudeLeft);
    out.set("numberName", Text(c.numberName));
    out.set("numberLeft", c.numberLeft);
    out.set("numberText", Text(c.numberText));
    return out;
}

// The whole design: the controls, the harmonic grid and its rows, the Tab order and the
// window's own texts.
val Design() {
    val controls = val::array();
    for (const ui::ControlSpec &c : ui::ControlTable()) {
        controls.call<void>("push", ControlValue(c));
    }
    val columns = val::array();
    for (const ui::HarmonicColumnSpec &c : ui::HarmonicColumns()) {
        columns.call<void>("push", ColumnValue(c));
    }
    val tabOrder = val::array();
    for (const char *name : ui::TabOrder()) {
        tabOrder.call<void>("push", val(std::string(name)));
    }
    val rows = val::object();
    rows.set("sineSliderTop", ui::SineSliderTop);
    rows.set("cosineSliderTop", ui::CosineSliderTop);
    rows.set("sliderHeight", ui::SliderHeight);
    rows.set("sineValueTop", ui::SineValueTop);
    rows.set("cosineValueTop", ui::CosineValueTop);
    rows.set("amplitudeTop", ui::AmplitudeTop);
    rows.set("numberTop", ui::NumberTop);
    rows.set("harmonicMinimum", ui::HarmonicMinimum);
    rows.set("harmonicMaximum", ui::HarmonicMaximum);
    val out = val::object();
    out.set("width", ui::ClientWidth);
    out.set("height", ui::ClientHeight);
    out.set("fontPixelSize", ui::FontPixelSize);
    out.set("caption", Text(ui::WindowCaption()));
    out.set("hint", Text(ui::WindowHint()));
    out.set("pictureArea", BoxValue(ui::PlotPictureArea));
    out.set("controls", controls);
    out.set("columns", columns);
    out.set("rows", rows);
    out.set("tabOrder", tabOrder);
    return out;
}

std::string_view ModeNamed(const std::string &name) {
    if (name == ModePure) {
        return ModePure;
    }
    if (name == ModeTempered) {
        return ModeTempered;
    }
    return ModeTone;
}

// The WAVE image a play button plays for the page's values: "TONE", "REN" or "TEMP".
val SoundImageFor(const val &page, const std::string &mode) {
    const lesson::Setup setup = SetupOf(page);
    return TypedCopy("Uint8Array", SoundImage(SoundOf(HeardControlsOf(page, setup), ModeNamed(mode))));
}

HarmonicTable TableOf(const val &page) {
    const lesson::Setup setup = SetupOf(page);
    return SoundOf(ControlsOf(setup), ModeTone).table;
}

// The names the window suggests for the sound of a play button, and for the curve's picture.
std::string SoundFileNameFor(const val &page, const std::string &mode) {
    const lesson::Setup setup = SetupOf(page);
    return SoundFileName(SoundOf(HeardControlsOf(page, setup), ModeNamed(mode)));
}

std::string PictureFileNameFor(const val &page) { return PictureFileName(TableOf(page)); }
std::string HarmonicsPictureFileNameFor(const val &page) { return HarmonicsPictureFileName(TableOf(page)); }

// The window's texts for a screen reader: a harmonic slider's name and description, and what
// a preset did for the page's values.
std::string HarmonicSliderNameOf(int k, bool sine) { return ui::HarmonicSliderName(k, sine); }

std::string AmplitudeDescriptionOf(int amplitude) { return ui::AmplitudeDescription(amplitude); }

std::string PresetAnnouncementFor(const std::string &caption, const val &page) {
    return ui::PresetAnnouncement(caption, TableOf(page));
}

// Every window pixel the curve through `points` sets, as x0, y0, x1, y1, ...
val InkOf(const std::array<Pixel, PlotPointCount> &points) {
    const std::vector<Pixel> ink = LinePixels(points);
    std::vector<std::int32_t> flat;
    flat.reserve(ink.size() * 2);
    for (const Pixel &p : ink) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    return TypedCopy("Int32Array", flat);
}

// The pixels of the curve of the page's weights.
val CurveFor(const val &page) {
    const HarmonicTable table = TableOf(page);
    return InkOf(CurvePixels(WindowPlotBox, &table));
}

// The pixels of the plain sine the window draws before any weight is read.
val StartCurve() { return InkOf(CurvePixels(WindowPlotBox, nullptr)); }

val AmplitudesFor(const val &page) {
    const HarmonicTable table = TableOf(page);
    val out = val::array();
    for (std::int32_t a : table.Amplitudes) {
        out.call<void>("push", a);
    }
    return out;
}

// What a player needs of a WAVE image: {sampleRate, samples} with the 8-bit samples as
// -1..1, or null for an image that is not one.
val PlayableSound(const std::string &imageBytes) {
    const auto *data = reinterpret_cast<const std::uint8_t *>(imageBytes.data());
    const std::optional<WaveContent> content = ReadWaveImage({data, imageBytes.size()});
    if (!content || content->bitsPerSample != 8 || content->channels != 1) {
        return val::null();
    }
    std::vector<float> samples(content->samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (static_cast<float>(content->samples[i]) - 128.0F) / 128.0F;
    }
    val out = val::object();
    out.set("sampleRate", content->sampleRate);
    out.set("samples", TypedCopy("Float32Array", samples));
    return out;
}

// The 14 sine slider positions of a preset by its short name ("savtak", ...), or null.
val PresetPositions(const std::string &name) {
    for (const NamedPreset &preset : Presets) {
        if (preset.name == name) {
            val out = val::array();
            for (int p : preset.positions) {
                out.call<void>("push", p);
            }
            return out;
        }
    }
    return val::null();
}

// An exact value typed on a slider, read as the window reads it: {isNumber, shown, clamped}.
val ReadTyped(const std::string &typed, double unitsPerStep, int shownMinimum, int shownMaximum) {
    const TypedValue value = ReadTypedValue(typed, unitsPerStep, shownMinimum, shownMaximum);
    val out = val::object();
    out.set("isNumber", value.isNumber);
    out.set("shown", value.shown);
    out.set("clamped", value.clamped);
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(stemning_core) {
    emscripten::function("readTypedValue", &ReadTyped);
    emscripten::function("design", &Design);
    emscripten::function("soundImage", &SoundImageFor);
    emscripten::function("curve", &CurveFor);
    emscripten::function("startCurve", &StartCurve);
    emscripten::function("amplitudes", &AmplitudesFor);
    emscripten::function("presetPositions", &PresetPositions);
    emscripten::function("playableSound", &PlayableSound);
    emscripten::function("soundFileName", &SoundFileNameFor);
    emscripten::function("pictureFileName", &PictureFileNameFor);
    emscripten::function("harmonicsPictureFileName", &HarmonicsPictureFileNameFor);
    emscripten::function("harmonicSliderName", &HarmonicSliderNameOf);
    emscripten::function("amplitudeDescription", &AmplitudeDescriptionOf);
    emscripten::function("presetAnnouncement", &PresetAnnouncementFor);
}

} // namespace stemning::web
