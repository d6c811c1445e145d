#pragma once

#include "harmonic_table.h"
#include "heard_harmonics.h"
#include "live_signal.h"
#include "wave_image.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace stemning {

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

// What the controls hold, as the window and the page both read them: the weights as the
// readouts show them, the volume, length in ms and frequency in Hz, whether "Vibrato" is
// ticked and the text of its field.
struct ControlValues {
    std::array<int, HarmonicCount> sine{};
    std::array<int, HarmonicCount> cosine{};
    int volume = 60;
    int durationMs = 2500;
    int frequency = 440;
    bool vibrato = false;
    std::string_view vibratoText = "4";
    Listening listening{}; // harmonics silenced while the class listens to them one by one
};

// The sound a play button plays for these values: their weights as the harmonic table (less
// the harmonics silenced), and the vibrato partner only while "Vibrato" is ticked, read from
// the field's text.
SoundSettings SoundOf(const ControlValues &values, std::string_view mode);

// What the live tone plays for these values: the tone alone of "Lyt til tonen alene",
// without its length.
LiveSettings LiveSettingsOf(const ControlValues &values, std::int32_t vibratoReference = DefaultVibratoReference);

// The WAVE image the play button for these settings plays.
WaveImage SoundImage(const SoundSettings &settings);

// A file name for the sound: the preset (when the table holds one), the sound and its
// frequency, as in "savtak-ren-treklang-440hz.wav" or "tone-440hz.wav".
std::string SoundFileName(const SoundSettings &settings);

// A file name for the curve's picture: "savtak-kurve.png", or "kurve.png" for a table of
// the user's own.
std::string PictureFileName(const HarmonicTable &table);
// The harmonics view's picture: "savtak-deltoner.png".
std::string HarmonicsPictureFileName(const HarmonicTable &table);

} // namespace stemning
