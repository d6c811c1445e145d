#pragma once

#include "setup.h"
#include "sound_export.h"

#include <string_view>

namespace stemning::ui {

// The sound a play button plays for `setup`: its weights as the harmonic table, and the
// vibrato partner only while "Vibrato" is ticked, read from the field's text as the window
// reads it.
exporting::SoundSettings SoundOf(const lesson::Setup &setup, std::string_view mode);

} // namespace stemning::ui
