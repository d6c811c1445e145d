// The live tone for the page: the window's own live signal (fade-in, crossfades that keep
// every phase, fade-out). Its settings go as a row of numbers to the audio worklet, which
// renders the signal itself; from the file system, where there is no worklet, the page
// renders it in blocks as its script processor asks for them.
#include "live_settings_wire.h"
#include "live_signal.h"
#include "page_values.h"
#include "sound_recipe.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stemning::web {
namespace {

using emscripten::val;

LiveSettings SettingsOf(const val &page) {
    const lesson::Setup setup = SetupOf(page);
    return LiveSettingsOf(HeardControlsOf(page, setup));
}

class PageLiveTone {
public:
    explicit PageLiveTone(const val &page) : signal_(SettingsOf(page)) {}

    void Change(const val &page) { signal_.Change(SettingsOf(page)); }
    void FadeOut() { signal_.FadeOut(); }
    bool FadedOut() const { return signal_.FadedOut(); }

    // The next `count` samples, as -1..1 for the audio output.
    val Render(int count) {
        block_.resize(static_cast<std::size_t>(count));
        signal_.Render(block_);
        floats_.resize(block_.size());
        for (std::size_t i = 0; i < block_.size(); ++i) {
            floats_[i] = static_cast<float>(block_[i]) / 32768.0F;
        }
        return TypedCopy("Float32Array", floats_);
    }

private:
    LiveSignal signal_;
    std::vector<std::int16_t> block_;
    std::vector<float> floats_;
};

// The live tone's settings for these controls, as the worklet's module reads them.
val LiveSettingsRow(const val &page) {
    const LiveSettingsWire wire = WireOf(SettingsOf(page));
    return TypedCopy("Float64Array", std::vector<double>(wire.begin(), wire.end()));
}

} // namespace

EMSCRIPTEN_BINDINGS(stemning_live_tone) {
    emscripten::function("liveSettings", &LiveSettingsRow);
    emscripten::class_<PageLiveTone>("LiveTone")
        .constructor<const val &>()
        .function("change", &PageLiveTone::Change)
        .function("fadeOut", &PageLiveTone::FadeOut)
        .function("fadedOut", &PageLiveTone::FadedOut)
        .function("render", &PageLiveTone::Render);
}

} // namespace stemning::web
