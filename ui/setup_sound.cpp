/*
 * Turns a setup into the settings for a played sound or for the live tone; the live tone goes
 * through SoundOf too, so both derive their table alike.
 */
#include "setup_sound.h"

#include "parse_vibrato_offset.h"

namespace stemning::ui {

exporting::SoundSettings SoundOf(const lesson::Setup &setup, std::string_view mode) {
    exporting::SoundSettings sound;
    for (int k = 0; k < HarmonicCount; ++k) {
        sound.table.SineCoefficients[k] = setup.sine[k];
        sound.table.CosineCoefficients[k] = setup.cosine[k];
    }
    // Must follow the loop, as it works from the coefficients just filled in.
    DeriveAmplitudes(sound.table);
    sound.mode = mode;
    sound.vibratoOffset = setup.vibrato ? ParseVibratoOffset(setup.vibratoText.toStdString()) : 0;
    sound.durationMs = setup.durationMs;
    // Keeps the low eight bits: 255 stays 255, 256 would become 0.
    sound.volume = static_cast<std::uint8_t>(setup.volume & 0xFF);
    sound.frequency = setup.frequency;
    return sound;
}

LiveSettings LiveSettingsOf(const lesson::Setup &setup, std::int32_t vibratoReference) {
    const exporting::SoundSettings sound = SoundOf(setup, ModeTone);
    return {sound.table, sound.volume, sound.frequency, sound.vibratoOffset, vibratoReference};
}

} // namespace stemning::ui
