// The live tone's samples: the button's tone after the fade-in, and changes, fades and long
// runs that never make the waveform jump.
#include "live_signal.h"
#include "support/sound_measures.h"
#include "support/live_tones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace stemning {
namespace {

using testing::LargestStep;
using testing::TimbreNamed;
using testing::ToneButtonSamples;

LiveSettings Settings(const std::string &timbre, std::uint8_t volume = 60, double frequency = 440,
                      std::int32_t vibrato = 0) {
    return testing::ToneSettings(timbre, volume, frequency, vibrato);
}

// `count` more samples of the signal, asked for in pieces of uneven size as a server asks.
std::vector<std::int16_t> Next(LiveSignal &signal, std::size_t count) {
    static const std::size_t sizes[] = {55, 1, 441, 64, 110, 2048, 7};
    std::vector<std::int16_t> out(count);
    for (std::size_t at = 0, i = 0; at < count; ++i) {
        const std::size_t size = std::min(sizes[i % std::size(sizes)], count - at);
        signal.Render(std::span(out).subspan(at, size));
        at += size;
    }
    return out;
}

// Back to the 8-bit value a 16-bit sample carries exactly outside fades.
std::vector<std::uint8_t> Narrowed(std::span<const std::int16_t> samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t s : samples) {
        bytes.push_back(static_cast<std::uint8_t>(s / 256 + 128));
    }
    return bytes;
}

// The largest step a steady tone of these settings makes, in 16-bit units.
int SteadyStep(const LiveSettings &s) { return LargestStep(ToneButtonSamples(s, SampleRate / 2)) * 256; }

struct SteadyCase {
    const char *timbre;
    std::uint8_t volume;
    double frequency;
    std::int32_t vibrato;
};

class UnchangedLiveTone : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(UnchangedLiveTone, IsTheButtonsToneAfterItsFadeIn) {
    const SteadyCase &c = GetParam();
    const LiveSettings settings = Settings(c.timbre, c.volume, c.frequency, c.vibrato);
    LiveSignal signal(settings);
    const std::int32_t count = SampleCount(2500);
    const auto live = Next(signal, static_cast<std::size_t>(count));
    const auto button = ToneButtonSamples(settings, count);
    // The fade-in rises from silence and never goes beyond the tone itself.
    EXPECT_LE(std::abs(live[0]), 256);
    for (int n = 0; n < LiveSignal::FadeInSamples; ++n) {
        EXPECT_LE(std::abs(live[n]), std::abs((button[n] - 128) * 256) + 128) << "sample " << n;
    }
    const auto after = Narrowed(std::span(live).subspan(LiveSignal::FadeInSamples));
    EXPECT_TRUE(std::equal(after.begin(), after.end(), button.begin() + LiveSignal::FadeInSamples));
    for (std::size_t n = LiveSignal::FadeInSamples; n < live.size(); ++n) {
        ASSERT_EQ(live[n], (button[n] - 128) * 256) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, UnchangedLiveTone,
                         ::testing::Values(SteadyCase{"Sinustone", 60, 440, 0}, SteadyCase{"Savtak", 127, 880, 0},
                                           SteadyCase{"AllWeights", 99, 261, 3}, SteadyCase{"Trekant", 1, 55, -2},
                                           SteadyCase{"PureCosine", 60, 1000, 0}));

// A change is crossfaded, every source goes on from its phase, and afterwards the signal is
// the new tone.
struct ChangeCase {
    const char *name;
    LiveSettings before, after;
    double hearAfter; // a partial of the new tone, in Hz
    double goneAfter; // one of the old tone that the new one lacks, or 0
};

class LiveToneChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LiveToneChange, GlidesWithoutAJumpToTheNewTone) {
    const ChangeCase &c = GetParam();
    LiveSignal signal(c.before);
    const std::size_t changeAt = 5000;
    auto samples = Next(signal, changeAt);
    signal.Change(c.after);
    const auto rest = Next(signal, SampleRate);
    samples.insert(samples.end(), rest.begin(), rest.end());
    EXPECT_EQ(signal.LastApplied().changes, 1u);
    EXPECT_EQ(signal.LastApplied().at, static_cast<std::int64_t>(changeAt));

    const int steady = std::max(SteadyStep(c.before), SteadyStep(c.after));
    const std::span around = std::span(samples).subspan(changeAt - 200, 400);
    EXPECT_LE(LargestStep(around), steady + 256) << "the crossfade steps further than either tone";
    EXPECT_EQ(std::count(around.begin(), around.end(), std::int16_t{-32768}), 0);

    const auto afterwards = Narrowed(std::span(samples).subspan(changeAt + LiveSignal::CrossfadeSamples + 1000));
    EXPECT_GT(testing::Amplitude(afterwards, c.hearAfter), 3.0);
    if (c.goneAfter > 0) {
        EXPECT_LT(testing::Amplitude(afterwards, c.goneAfter), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LiveToneChange,
    ::testing::Values(ChangeCase{"FrequencyUpAFifth", Settings("Savtak"), Settings("Savtak", 60, 660), 660, 440},
                      ChangeCase{"SineToSawtooth", Settings("Sinustone"), Settings("Savtak"), 880, 0},
                      ChangeCase{"SawtoothToSine", Settings("Savtak"), Settings("Sinustone"), 440, 880},
                      ChangeCase{"VolumeUp", Settings("Firkant", 20), Settings("Firkant", 127), 1320, 0},
                      // A slow sine steps little by itself, so a change without a fade would show.
                      ChangeCase{"VolumeUpOnALowSine", Settings("Sinustone", 20, 55), Settings("Sinustone", 127, 55), 55, 0},
                      ChangeCase{"LowSineDownAFourth", Settings("Sinustone", 127, 55), Settings("Sinustone", 127, 41), 41, 0},
                      ChangeCase{"VibratoOn", Settings("Sinustone"), Settings("Sinustone", 60, 440, 3), 443, 0},
                      ChangeCase{"VibratoOff", Settings("Sinustone", 60, 440, 40), Settings("Sinustone"), 440, 480},
                      ChangeCase{"CosineWeights", Settings("Sinustone"), Settings("AllWeights"), 440, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Vibrato turned on and off, or its offset moved: once the crossfade is over the live tone is
// the renderer's tone for the new setting, started from where the voice stands, partners in
// line with their voices as the button's sound starts them. Where the frequency stays, that is
// the button's own tone at the same samples.
struct VibratoSequence {
    const char *name;
    std::vector<LiveSettings> settings; // the first to start with, then one change each
};

class LiveVibratoChanges : public ::testing::TestWithParam<VibratoSequence> {};

TEST_P(LiveVibratoChanges, EndInTheToneTheButtonPlays) {
    const std::vector<LiveSettings> &steps = GetParam().settings;
    constexpr std::size_t Stretch = 3000;
    LiveSignal signal(steps.front());
    std::int64_t changedAt = 5000;
    Next(signal, static_cast<std::size_t>(changedAt));
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
        signal.Change(steps[i]);
        Next(signal, Stretch);
        changedAt += Stretch;
    }
    signal.Change(steps.back());
    const auto live = Narrowed(Next(signal, SampleRate));
    ASSERT_EQ(signal.LastApplied().at, changedAt);
    const LiveSettings &before = steps[steps.size() - 2];
    const LiveSettings &after = steps.back();
    // Every step before the last kept the frequency, so the voice stands where it stood in the
    // button's sound of the first setting.
    const long double twoPi = 2 * std::numbers::pi_v<long double>;
    const double voice = static_cast<double>(std::fmod(twoPi * before.frequency * changedAt / SampleRate, twoPi));
    std::vector<std::uint8_t> expected;
    RenderSampleRange(expected, 0, SampleRate, after.volume, after.frequency,
                      Voicing{after.table, ModeTone, after.vibratoOffset}, SourcePhases{voice, voice});
    const auto button = ToneButtonSamples(after, static_cast<std::int32_t>(changedAt) + SampleRate);
    int worst = 0;
    int worstAgainstButton = 0;
    for (std::size_t m = LiveSignal::CrossfadeSamples; m < live.size(); ++m) {
        worst = std::max(worst, std::abs(live[m] - expected[m]));
        worstAgainstButton = std::max(worstAgainstButton, std::abs(live[m] - button[changedAt + m]));
    }
    EXPECT_LE(worst, 1);
    if (after.vibratoOffset != 0) {
        return; // the beat starts again from the change, where the button's started at 0
    }
    if (before.frequency == after.frequency) {
        EXPECT_LE(worstAgainstButton, 1);
    }
    // As loud as the button's tone, not a mix of two phases.
    const auto level = [](std::span<const std::uint8_t> bytes) {
        double sum = 0;
        for (std::uint8_t b : bytes) {
            sum += (b - 127.0) * (b - 127.0);
        }
        return std::sqrt(sum / static_cast<double>(bytes.size()));
    };
    const std::span tail = std::span(live).subspan(LiveSignal::CrossfadeSamples);
    EXPECT_NEAR(level(tail), level(std::span(button).subspan(changedAt + LiveSignal::CrossfadeSamples)), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Vibrato, LiveVibratoChanges,
    ::testing::Values(
        VibratoSequence{"TickedAndUnticked", {Settings("Savtak"), Settings("Savtak", 60, 440, 4), Settings("Savtak")}},
        VibratoSequence{"StartedTickedThenUnticked", {Settings("AllWeights", 90, 440, 7), Settings("AllWeights", 90)}},
        VibratoSequence{"FieldToZeroAndBack",
                        {Settings("Firkant", 60, 440, 4), Settings("Firkant"), Settings("Firkant", 60, 440, 4)}},
        VibratoSequence{"OffsetMoved", {Settings("Sinustone", 100, 440, 3), Settings("Sinustone", 100, 440, 11)}},
        VibratoSequence{"UntickedWithTheFrequency",
                        {Settings("Savtak"), Settings("Savtak", 60, 440, 4), Settings("Savtak", 60, 523)}},
        VibratoSequence{"TickedWithTheFrequency",
                        {Settings("Trekant"), Settings("Trekant", 60, 440, 4), Settings("Trekant"),
                         Settings("Trekant", 60, 330, 5)}}),
    [](const auto &info) { return std::string(info.param.name); });

// After a change of frequency the tone goes on from the phase it had reached: a sine whose
// phase grew at the old rate up to the change and at the new one after it, within a step.
struct FrequencyStep {
    double from, to;
};

class LiveFrequencyStep : public ::testing::TestWithParam<FrequencyStep> {};

TEST_P(LiveFrequencyStep, KeepsThePhaseItHadReached) {
    const auto [from, to] = GetParam();
    constexpr std::uint8_t Volume = 100;
    LiveSignal signal(Settings("Sinustone", Volume, from));
    const std::int64_t changeAt = 5000;
    Next(signal, changeAt);
    signal.Change(Settings("Sinustone", Volume, to));
    const auto samples = Next(signal, 4000);
    const long double twoPi = 2 * std::numbers::pi_v<long double>;
    int worst = 0;
    for (std::int64_t m = LiveSignal::CrossfadeSamples; m < 4000; ++m) {
        const long double phase = twoPi * from * changeAt / SampleRate + twoPi * to * m / SampleRate;
        // The tone alone is the voice and its partner, each sin(phase) of the sine's table.
        const long double value = 2 * std::sin(phase) * Volume / 3;
        const int expected = static_cast<int>(value) + 127;
        worst = std::max(worst, std::abs(samples[m] / 256 + 128 - expected));
    }
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, LiveFrequencyStep,
                         ::testing::Values(FrequencyStep{440, 441}, FrequencyStep{440, 660}, FrequencyStep{1000, 55},
                                           FrequencyStep{261, 262}));

// A drag moves the frequency 1 Hz at a time: with each source carried on from its phase the
// waveform hardly moves across a step, where a restarted phase would jump by the whole tone.
TEST(LiveToneDrag, EachStepKeepsTheWaveformWhereItWas) {
    LiveSignal signal(Settings("Savtak", 100, 440));
    Next(signal, 3000);
    double frequency = 440;
    std::vector<std::int16_t> samples;
    for (int step = 0; step < 200; ++step) {
        const std::size_t changeAt = samples.size();
        signal.Change(Settings("Savtak", 100, frequency += 1));
        const auto piece = Next(signal, 97);
        samples.insert(samples.end(), piece.begin(), piece.end());
        // Just after the change the output is still the old tone's curve, within a few steps.
        if (changeAt > 0) {
            EXPECT_LE(std::abs(piece[0] - samples[changeAt - 1]), SteadyStep(Settings("Savtak", 100, frequency)) + 256);
        }
    }
    EXPECT_EQ(signal.LastApplied().changes, 200u);
    EXPECT_LE(LargestStep(samples), SteadyStep(Settings("Savtak", 100, frequency)) + 256);
    // It never falls silent while the hand moves: every 10 ms holds the tone.
    for (std::size_t at = 0; at + 110 <= samples.size(); at += 110) {
        const auto window = std::span(samples).subspan(at, 110);
        EXPECT_GT(*std::max_element(window.begin(), window.end()), 20 * 256) << "at " << at;
    }
}

TEST(LiveToneFadeOut, EndsInSilenceWithinTenMilliseconds) {
    LiveSignal signal(Settings("Savtak", 127, 440));
    Next(signal, 2000);
    EXPECT_FALSE(signal.FadedOut());
    signal.FadeOut();
    const auto samples = Next(signal, 1000);
    EXPECT_TRUE(signal.FadedOut());
    EXPECT_LE(LargestStep(samples), SteadyStep(Settings("Savtak", 127, 440)) + 256);
    EXPECT_TRUE(std::all_of(samples.begin() + LiveSignal::FadeOutSamples, samples.end(),
                            [](std::int16_t s) { return s == 0; }));
    EXPECT_NE(samples[LiveSignal::FadeOutSamples / 2], 0);
    // A fade-out asked for during the fade-in ends as smoothly.
    LiveSignal early(Settings("Savtak", 127, 440));
    Next(early, 30);
    early.FadeOut();
    const auto tail = Next(early, 500);
    EXPECT_TRUE(early.FadedOut());
    EXPECT_LE(LargestStep(tail), SteadyStep(Settings("Savtak", 127, 440)) + 256);
}

// An hour-long tone is carried on as new stretches, and stays the button's tone within a step.
TEST(LongLiveTone, StaysTheSameToneAcrossItsRestarts) {
    const LiveSettings settings = Settings("AllWeights", 120, 880, 3);
    LiveSignal signal(settings);
    const std::int32_t count = (1 << 20) + SampleRate;
    const auto live = Next(signal, static_cast<std::size_t>(count));
    const auto button = ToneButtonSamples(settings, count);
    int largestDifference = 0;
    for (std::int32_t n = LiveSignal::FadeInSamples; n < count; ++n) {
        largestDifference = std::max(largestDifference, std::abs(live[n] / 256 + 128 - button[n]));
    }
    EXPECT_LE(largestDifference, 1);
}

// The renderer goes on from given phases: a tone restarted from where another stands is that
// tone, within the rounding of the phases.
TEST(RendererFromPhases, GoesOnFromWhereAnotherToneStands) {
    const HarmonicTable table = TimbreNamed("AllWeights");
    const Voicing voicing{table, ModeTempered, 4};
    std::vector<std::uint8_t> whole;
    RenderSamples(whole, 20000, 127, 523, voicing);
    const std::int32_t at = 12345;
    const SourcePhases phases = PhasesAt(at, 523, voicing, {});
    for (double p : phases) {
        EXPECT_GE(p, 0.0);
        EXPECT_LT(p, 6.2832);
    }
    std::vector<std::uint8_t> continued;
    RenderSampleRange(continued, 0, 20000 - at, 127, 523, voicing, phases);
    int differing = 0;
    for (std::int32_t n = 0; n < 20000 - at; ++n) {
        EXPECT_LE(std::abs(continued[n] - whole[at + n]), 1) << "sample " << at + n;
        differing += continued[n] != whole[at + n];
    }
    EXPECT_LT(differing, (20000 - at) / 100);
}

} // namespace
} // namespace stemning
