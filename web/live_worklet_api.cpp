// The live tone inside the page's audio thread: the core's live signal, compiled on its own
// to a small WebAssembly module that the worklet instantiates, so that no sample waits on the
// page's main thread. The worklet writes a settings row (see live_settings_wire.h) where
// stemning_live_settings points, and calls the functions below; one instance plays one tone.
#include "live_settings_wire.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace stemning;

LiveSettingsWire row{};
std::unique_ptr<LiveSignal> signal;
std::vector<std::int16_t> block;
std::vector<float> floats;

LiveSettings SettingsFromRow() { return LiveSettingsFromWire(row); }

} // namespace

extern "C" {

double *stemning_live_settings() { return row.data(); }

void stemning_live_start() { signal = std::make_unique<LiveSignal>(SettingsFromRow()); }

void stemning_live_change() {
    if (signal) {
        signal->Change(SettingsFromRow());
    }
}

void stemning_live_fade_out() {
    if (signal) {
        signal->FadeOut();
    }
}

int stemning_live_faded_out() { return !signal || signal->FadedOut() ? 1 : 0; }

// The next `count` samples, as -1..1 for the audio output; valid until the next call.
float *stemning_live_render(int count) {
    block.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    if (signal) {
        signal->Render(block);
    }
    floats.resize(block.size());
    for (std::size_t i = 0; i < block.size(); ++i) {
        floats[i] = static_cast<float>(block[i]) / 32768.0F;
    }
    return floats.data();
}

} // extern "C"
