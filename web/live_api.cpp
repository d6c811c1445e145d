// The live tone for the page: the window's own live signal (fade-in, crossfades that keep
// every phase, fade-out), rendered in blocks as the page's audio output asks for them.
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

LiveSettings SettingsOf(const val &page) { return LiveSettingsOf(ControlsOf(SetupOf(page))); }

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

} // namespace

EMSCRIPTEN_BINDINGS(stemning_live_tone) {
    emscripten::class_<PageLiveTone>("LiveTone")
        .constructor<const val &>()
        .function("change", &PageLiveTone::Change)
        .function("fadeOut", &PageLiveTone::FadeOut)
        .function("fadedOut", &PageLiveTone::FadedOut)
        .function("render", &PageLiveTone::Render);
}

} // namespace stemning::web
