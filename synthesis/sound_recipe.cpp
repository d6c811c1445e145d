/*
 * Turns one reading of the controls into a harmonic table with its playing values, and builds file
 * names from the result. SoundOf does the conversion; LiveSettingsOf goes through it too, so the
 * live tone gets the same weights and silencing as a played one. A sound's file name is matched
 * against the table it already holds, so silencing a harmonic can change or remove the preset
 * prefix.
 */
#include "sound_recipe.h"

#include "catalogue.h"
#include "parse_vibrato_offset.h"
#include "presets.h"
#include "render_and_play.h"

namespace stemning {
namespace {

// File names are in the language in use ("savtak-tone-440hz.wav", "sawtooth-tone-440hz.wav").
constexpr const char *PresetWords[] = {NC_("file name", "sinus"), NC_("file name", "savtak"),
                                       NC_("file name", "firkant"), NC_("file name", "trekant")};

// A table that matches no preset gives an empty prefix, so the name begins with the word that
// follows.
std::string PresetPrefix(const HarmonicTable &table) {
    const auto preset = PresetNameOf(table);
    if (!preset) {
        return {};
    }
    for (const char *word : PresetWords) {
        if (*preset == word) {
            return text::Tr("file name", word) + std::string("-");
        }
    }
    return std::string(*preset) + "-";
}

std::string SoundWord(std::string_view mode) {
    if (mode == ModePure) {
        return text::Tr("file name", "ren-treklang");
    }
    if (mode == ModeTempered) {
        return text::Tr("file name", "tempereret-treklang");
    }
    return text::Tr("file name", "tone");
}

} // namespace

SoundSettings SoundOf(const ControlValues &values, std::string_view mode) {
    SoundSettings sound;
    for (int k = 0; k < HarmonicCount; ++k) {
        sound.table.SineCoefficients[k] = values.sine[k];
        sound.table.CosineCoefficients[k] = values.cosine[k];
    }
    // Needs the coefficients copied above, and runs before HeardTable takes the table.
    DeriveAmplitudes(sound.table);
    sound.table = HeardTable(sound.table, values.listening);
    // A view, not a copy: the mode's characters must outlive the returned settings.
    sound.mode = mode;
    sound.vibratoOffset = values.vibrato ? ParseVibratoOffset(values.vibratoText) : 0;
    sound.durationMs = values.durationMs;
    // Keeps the low eight bits rather than clamping, so 256 becomes 0.
    sound.volume = static_cast<std::uint8_t>(values.volume & 0xFF);
    sound.frequency = values.frequency;
    return sound;
}

LiveSettings LiveSettingsOf(const ControlValues &values, std::int32_t vibratoReference) {
    const SoundSettings sound = SoundOf(values, ModeTone);
    return {sound.table, sound.volume, sound.frequency, sound.vibratoOffset, vibratoReference};
}

WaveImage SoundImage(const SoundSettings &s) {
    return BuildWaveImage(s.durationMs, s.volume, s.frequency,
                          Voicing{s.table, s.mode, s.vibratoOffset, DefaultVibratoReference});
}

std::string SoundFileName(const SoundSettings &s) {
    // The cast drops a fraction: 440.7 gives "440hz".
    return PresetPrefix(s.table) + SoundWord(s.mode) + "-" + std::to_string(static_cast<long long>(s.frequency)) + "hz.wav";
}

std::string PictureFileName(const HarmonicTable &table) { return PresetPrefix(table) + text::Tr("file name", "kurve.png"); }

std::string HarmonicsPictureFileName(const HarmonicTable &table) {
    return PresetPrefix(table) + text::Tr("file name", "deltoner.png");
}

} // namespace stemning
