#pragma once

#include "harmonic_table.h"
#include "sound_recipe.h"

#include <QString>

#include <cstdint>
#include <string_view>

namespace stemning::exporting {

using stemning::SoundImage;
using stemning::SoundSettings;

// A file name for the sound: the preset (when the table holds one), the sound and its
// frequency, as in "savtak-ren-treklang-440hz.wav" or "tone-440hz.wav".
QString SuggestedSoundFileName(const SoundSettings &settings);

// A file name for the curve's picture: "savtak-kurve.png", or "kurve.png" for a table of
// the user's own.
QString SuggestedPictureFileName(const HarmonicTable &table);

} // namespace stemning::exporting
