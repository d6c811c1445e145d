// Lessons for the page: a .stemning file read and checked, and written, by the same code as
// the window's, with the same Danish reasons for a file it refuses.
#include "setup_file.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace stemning::web {
namespace {

using emscripten::val;

val Weights(const std::array<int, 14> &weights) {
    val out = val::array();
    for (int w : weights) {
        out.call<void>("push", w);
    }
    return out;
}

val SetupValue(const lesson::Setup &setup) {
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
    return out;
}

std::string TextOr(const val &object, const char *key, const std::string &fallback) {
    const val v = object[key];
    return v.isString() ? v.as<std::string>() : fallback;
}

lesson::Setup SetupOf(const val &page) {
    lesson::Setup setup;
    for (int k = 0; k < 14; ++k) {
        setup.sine[k] = page["sine"][k].as<int>();
        setup.cosine[k] = page["cosine"][k].as<int>();
    }
    setup.volume = page["volume"].as<int>();
    setup.durationMs = page["durationMs"].as<int>();
    setup.frequency = page["frequency"].as<int>();
    setup.vibrato = page["vibrato"].as<bool>();
    setup.vibratoText = TextOr(page, "vibratoText", setup.vibratoText);
    setup.title = TextOr(page, "title", {});
    setup.note = TextOr(page, "note", {});
    return setup;
}

// {setup} for a lesson the window would open, else {problem} in the window's Danish.
val ReadLesson(const std::string &bytes) {
    const lesson::ReadOutcome read = lesson::ReadSetup(bytes);
    val out = val::object();
    if (read.setup) {
        out.set("setup", SetupValue(*read.setup));
    } else {
        out.set("problem", val(read.problem.Danish()));
    }
    return out;
}

// The .stemning file of the page's values, byte for byte what the window saves.
std::string WriteLesson(const val &page) { return lesson::WriteSetup(SetupOf(page)); }

} // namespace

EMSCRIPTEN_BINDINGS(stemning_lessons) {
    emscripten::function("readLesson", &ReadLesson);
    emscripten::function("writeLesson", &WriteLesson);
}

} // namespace stemning::web
