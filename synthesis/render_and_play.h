#pragma once

#include "sample_renderer.h"
#include "sound_player.h"
#include "wave_image.h"

#include <cstdint>
#include <functional>
#include <string>

namespace stemning {

// Shows a message to the user (the window connects its message box here).
using ShowMessage = std::function<void(const std::string &)>;

// The whole image of a sound: header, then the samples of the voicing.
WaveImage BuildWaveImage(std::int32_t durationMs, std::uint8_t volume, double frequency,
                         const Voicing &voicing);

// Refuses a frequency above 0.6 times the sample rate with a message; otherwise builds the
// complete WAVE image in memory, plays it to its end and releases it. `title` names the sound
// for the desktop's mixer.
void RenderAndPlay(std::int32_t durationMs, std::uint8_t volume, double frequency,
                   const Voicing &voicing, SoundPlayer &player, const ShowMessage &showMessage,
                   std::string_view title = {});

} // namespace stemning
