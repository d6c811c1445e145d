#include "sound_recipe.h"

#include "parse_vibrato_offset.h"
#include "render_and_play.h"

namespace stemning {

SoundSettings SoundOf(const ControlValues &values, std::string_view mode) {
    SoundSettings sound;
    for (int k = 0; k < HarmonicCount; ++k) {
        sound.table.SineCoefficients[k] = values.sine[k];
        sound.table.CosineCoefficients[k] = values.cosine[k];
    }
    DeriveAmplitudes(sound.table);
    sound.mode = mode;
    sound.vibratoOffset = values.vibrato ? ParseVibratoOffset(values.vibratoText) : 0;
    sound.durationMs = values.durationMs;
    sound.volume = static_cast<std::uint8_t>(values.volume & 0xFF);
    sound.frequency = values.frequency;
    return sound;
}

WaveImage SoundImage(const SoundSettings &s) {
    return BuildWaveImage(s.durationMs, s.volume, s.frequency,
                          Voicing{s.table, s.mode, s.vibratoOffset, DefaultVibratoReference});
}

} // namespace stemning
