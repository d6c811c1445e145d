#include "setup_sound.h"


namespace stemning::ui {

exporting::SoundSettings SoundOf(const lesson::Setup &setup, std::string_view mode) {
    return stemning::SoundOf(ControlValues{setup.sine, setup.cosine, setup.volume, setup.durationMs,
                                           setup.frequency, setup.vibrato, setup.vibratoText},
                             mode);
}

LiveSettings LiveSettingsOf(const lesson::Setup &setup, std::int32_t vibratoReference) {
    return stemning::LiveSettingsOf(ControlValues{setup.sine, setup.cosine, setup.volume, setup.durationMs,
                                                  setup.frequency, setup.vibrato, setup.vibratoText},
                                    vibratoReference);
}

} // namespace stemning::ui
