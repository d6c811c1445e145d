#pragma once

#include "harmonic_table.h"
#include "wave_image.h"

#include <QString>

#include <cstdint>
#include <string_view>

namespace stemning::exporting {

// Everything a sound is made from: what a play button reads when it is pressed. The numbers
// start at the window's start values.
struct SoundSettings {
    HarmonicTable table;
    std::string_view mode;     // ModeTone, ModePure or ModeTempered
    std::int32_t vibratoOffset = 0;
    std::int32_t durationMs = 2500;
    std::uint8_t volume = 60;
    double frequency = 440;
};

// The WAVE image the play button for these settings plays.
WaveImage SoundImage(const SoundSettings &settings);

// A file name for the sound: the preset (when the table holds one), the sound and its
// frequency, as in "savtak-ren-treklang-440hz.wav" or "tone-440hz.wav".
QString SuggestedSoundFileName(const SoundSettings &settings);

// A file name for the curve's picture: "savtak-kurve.png", or "kurve.png" for a table of
// the user's own.
QString SuggestedPictureFileName(const HarmonicTable &table);

} // namespace stemning::exporting
