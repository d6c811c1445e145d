/*
 * Gathers a setup's fields and the listening choice into control values and passes them to the
 * functions of the same names in the outer namespace, which work out the sound.
 */
#include "setup_sound.h"


namespace stemning::ui {

exporting::SoundSettings SoundOf(const lesson::Setup &setup, std::string_view mode, Listening listening) {
    // The qualified name picks the outer function, not this one.
    return stemning::SoundOf(ControlValues{setup.sine, setup.cosine, setup.volume, setup.durationMs,
                                           setup.frequency, setup.vibrato, setup.vibratoText, listening},
                             mode);
}

LiveSettings LiveSettingsOf(const lesson::Setup &setup, std::int32_t vibratoReference, Listening listening) {
    return stemning::LiveSettingsOf(ControlValues{setup.sine, setup.cosine, setup.volume, setup.durationMs,
                                                  setup.frequency, setup.vibrato, setup.vibratoText, listening},
                                    vibratoReference);
}

} // namespace stemning::ui
