/*
 * Builds a sound as a complete WAVE image in memory and hands it to a player, once the frequency
 * has passed a check against the sample rate.
 */
#include "render_and_play.h"

#include <cstdio>

namespace stemning {
namespace {

// The limit itself passes: at 10000 samples a second, 6000 Hz is played and 6001 Hz refused. NaN
// fails the comparison, so it is refused too.
bool FrequencyPlayable(double frequency) { return SampleRate * 0.6 >= frequency; }

std::string FrequencyTooHighMessage(double frequency) {
    char text[128];
    std::snprintf(text, sizeof text, "Sample rate of %d is too Low to play a tone of %.0fHz",
                  static_cast<int>(SampleRate), frequency);
    return text;
}

} // namespace

WaveImage BuildWaveImage(std::int32_t durationMs, std::uint8_t volume, double frequency,
                         const Voicing &voicing) {
    const std::int32_t sampleCount = SampleCount(durationMs);
    WaveImage image;
    // Room for the header and one byte a sample is taken up front.
    image.reserve(WaveHeaderSize + static_cast<std::size_t>(sampleCount));
    WriteWaveHeader(image, sampleCount);
    RenderSamples(image, sampleCount, volume, frequency, voicing);
    return image;
}

void RenderAndPlay(std::int32_t durationMs, std::uint8_t volume, double frequency,
                   const Voicing &voicing, SoundPlayer &player, const ShowMessage &showMessage,
                   std::string_view title) {
    if (!FrequencyPlayable(frequency)) {
        // With no message function set, the refusal is silent.
        if (showMessage) {
            showMessage(FrequencyTooHighMessage(frequency));
        }
        return;
    }
    const WaveImage image = BuildWaveImage(durationMs, volume, frequency, voicing);
    player.Play(image, title);
}

} // namespace stemning
