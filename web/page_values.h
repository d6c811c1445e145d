#pragma once

// The controls' values as the page holds them, {sine: [14], cosine: [14], volume,
// durationMs, frequency, vibrato, vibratoText, title, note, found}, read into the setup the
// window holds, and back. A value the page leaves out keeps the window's start value.
// `found` is the setup an analysis made, if one did: its note is kept while the controls
// still hold what it found. Back, a setup's note is `analysis: {fundamentalHz, explained}`.
#include "setup.h"
#include "sound_recipe.h"

#include <emscripten/val.h>

#include <vector>

namespace stemning::web {

lesson::Setup SetupOf(const emscripten::val &page);
emscripten::val ValueOf(const lesson::Setup &setup);

// What a sound or the live tone is made from; it refers to the setup's vibrato text.
ControlValues ControlsOf(const lesson::Setup &setup);
// The same, less the harmonics the page's `silenced` (a bit for each harmonic, while the class
// listens to them one by one) leaves out: what the play buttons and the live tone sound.
ControlValues HeardControlsOf(const emscripten::val &page, const lesson::Setup &setup);

// A JavaScript typed array (`type`: "Uint8Array", "Int32Array", "Float32Array") holding a
// copy of `items`, so that it outlives the module's memory.
template <class Item>
emscripten::val TypedCopy(const char *type, const std::vector<Item> &items) {
    return emscripten::val::global(type).new_(emscripten::typed_memory_view(items.size(), items.data())).template call<emscripten::val>("slice");
}

} // namespace stemning::web
