#pragma once

#include "heard_harmonics.h"
#include "live_signal.h"
#include "setup.h"
#include "sound_export.h"

#include <string_view>

namespace stemning::ui {

// The sound a play button plays for `setup`: its weights as the harmonic table less the
// harmonics `listening` silences, and the vibrato partner only while "Vibrato" is ticked, read
// from the field's text as the window reads it.
exporting::SoundSettings SoundOf(const lesson::Setup &setup, std::string_view mode, Listening listening = {});

// What the live tone plays for `setup`: the tone alone of "Lyt til tonen alene", without its
// length.
LiveSettings LiveSettingsOf(const lesson::Setup &setup, std::int32_t vibratoReference = DefaultVibratoReference,
                           Listening listening = {});

} // namespace stemning::ui
