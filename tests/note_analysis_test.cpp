// The analysis of a note: the program's own sounds come back as the setups that made them,
// and sounds made here with a known recipe, at other rates, come back as that recipe; noise,
// silence, a click and a recording too short hold no steady tone.
#include "note_analysis.h"
#include "presets.h"
#include "sample_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace stemning {
namespace {

struct Recipe {
    std::string name;
    std::array<int, HarmonicCount> sine{}, cosine{};
};

// The weights scaled so that the largest magnitude is 100, as the analysis gives them.
Recipe Scaled(const Recipe &r) {
    double largest = 0;
    for (int k = 0; k < HarmonicCount; ++k) {
        largest = std::max({largest, double(std::abs(r.sine[k])), double(std::abs(r.cosine[k]))});
    }
    Recipe scaled = r;
    for (int k = 0; k < HarmonicCount; ++k) {
        scaled.sine[k] = int(std::lround(100 * r.sine[k] / largest));
        scaled.cosine[k] = int(std::lround(100 * r.cosine[k] / largest));
    }
    return scaled;
}

std::vector<Recipe> Recipes() {
    std::vector<Recipe> recipes;
    for (const NamedPreset &preset : Presets) {
        const HarmonicTable table = PresetTable(preset.positions);
        recipes.push_back({std::string(preset.name), table.SineCoefficients, table.CosineCoefficients});
    }
    recipes.push_back({"cosines and negatives", {40, 0, -30, 0, 0, 15}, {0, 80, 0, -60, 10, 0, 0, 0, 0, 0, 0, 0, 0, 5}});
    recipes.push_back({"weak fundamental", {5, 100, 0, -50}, {0, 0, 70}});
    recipes.push_back({"top harmonics", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -40, 30}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, -25}});
    return recipes;
}

// The samples "Lyt til tonen alene" plays, as the WAVE file's 8-bit bytes read back.
std::vector<float> ProgramTone(const Recipe &r, int frequency, int volume, int durationMs = 2500) {
    HarmonicTable table;
    table.SineCoefficients = r.sine;
    table.CosineCoefficients = r.cosine;
    DeriveAmplitudes(table);
    std::vector<std::uint8_t> bytes;
    RenderSamples(bytes, SampleCount(durationMs), std::uint8_t(volume), frequency, Voicing{table, ModeTone});
    std::vector<float> samples;
    for (std::uint8_t b : bytes) {
        samples.push_back((float(b) - 128) / 128);
    }
    return samples;
}

void ExpectRecipe(const NoteAnalysis &found, const Recipe &expected, int tolerance) {
    for (int k = 0; k < HarmonicCount; ++k) {
        EXPECT_NEAR(found.sine[k], expected.sine[k], tolerance) << "sine of harmonic " << k + 1;
        EXPECT_NEAR(found.cosine[k], expected.cosine[k], tolerance) << "cosine of harmonic " << k + 1;
    }
}

TEST(NoteAnalysis, GivesBackTheProgramsOwnToneAsTheSetupThatMadeIt) {
    // Frequencies at which all 14 harmonics lie below half of 11025 Hz. The bytes are the
    // sum truncated toward zero, whose steps grow against the tone as the volume falls: at the
    // loudest the weights come back within 2, at the window's 60 within 3.
    const std::pair<int, int> volumes[] = {{127, 2}, {60, 3}};
    for (const Recipe &recipe : Recipes()) {
        for (int frequency : {55, 110, 196, 262, 330, 393}) {
            for (const auto &[volume, tolerance] : volumes) {
                SCOPED_TRACE(recipe.name + " at " + std::to_string(frequency) + " Hz, volume " + std::to_string(volume));
                const NoteAnalysis found = AnalyseNote(ProgramTone(recipe, frequency, volume), SampleRate);
                ASSERT_TRUE(found.steady);
                EXPECT_EQ(std::lround(found.fundamentalHz), frequency) << found.fundamentalHz;
                EXPECT_NEAR(found.fundamentalHz, frequency, 0.05);
                ExpectRecipe(found, Scaled(recipe), tolerance);
                EXPECT_GT(found.explained, 0.99);
            }
        }
    }
}

// A note made here: the recipe at `f` Hz with phases from sample 0, at `rate`, optionally
// after `silence` seconds and with some noise.
std::vector<float> MadeNote(const Recipe &r, double f, double rate, double seconds, double silence = 0,
                            double noise = 0) {
    std::mt19937 random(7);
    std::normal_distribution<double> hiss(0, noise);
    std::vector<float> x(std::size_t((seconds + silence) * rate));
    double largest = 0;
    for (int k = 0; k < HarmonicCount; ++k) {
        largest += std::hypot(r.sine[k], r.cosine[k]);
    }
    for (std::size_t i = std::size_t(silence * rate); i < x.size(); ++i) {
        const double phase = 2 * std::numbers::pi * f * double(i) / rate;
        double v = 0;
        for (int k = 0; k < HarmonicCount; ++k) {
            if ((k + 1) * f < rate / 2) {
                v += r.sine[k] * std::sin((k + 1) * phase) + r.cosine[k] * std::cos((k + 1) * phase);
            }
        }
        x[i] = float(0.8 * v / largest + (noise > 0 ? hiss(random) : 0.0));
    }
    return x;
}

TEST(NoteAnalysis, FindsAKnownRecipeAtOtherRatesAfterSilenceAndUnderLightNoise) {
    const Recipe recipe = Recipes()[4]; // cosines and negatives
    struct Case {
        double rate, f, silence, noise;
    };
    const Case cases[] = {{44100, 196.2, 0, 0}, {48000, 82.41, 0.4, 0}, {22050, 440, 0.1, 0.002}, {8000, 261.63, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz rate, " + std::to_string(c.f) + " Hz");
        const NoteAnalysis found = AnalyseNote(MadeNote(recipe, c.f, c.rate, 1.0, c.silence, c.noise), c.rate);
        ASSERT_TRUE(found.steady);
        EXPECT_NEAR(found.fundamentalHz, c.f, c.f * 1e-4);
        Recipe expected = Scaled(recipe);
        for (int k = 0; k < HarmonicCount; ++k) {
            if ((k + 1) * c.f >= c.rate / 2) { // above half the rate: left at 0
                expected.sine[k] = expected.cosine[k] = 0;
            }
        }
        ExpectRecipe(found, expected, 2);
        EXPECT_GT(found.explained, 0.97);
    }
}

TEST(NoteAnalysis, SaysThereIsNoSteadyToneInNoiseSilenceAClickOrTooLittleSound) {
    const double rate = 44100;
    std::mt19937 random(3);
    std::normal_distribution<float> hiss(0, 0.3f);
    std::vector<float> noise(static_cast<std::size_t>(rate));
    for (float &v : noise) {
        v = hiss(random);
    }
    std::vector<float> silence(static_cast<std::size_t>(rate), 0.0f);
    std::vector<float> click(static_cast<std::size_t>(rate), 0.0f);
    for (std::size_t i = 1000; i < 1040; ++i) {
        click[i] = 0.9f * std::exp(-float(i - 1000) / 8);
    }
    const std::vector<float> twoPeriods = MadeNote(Recipes()[0], 220, rate, 2.0 / 220);
    const struct {
        const char *what;
        const std::vector<float> &samples;
    } cases[] = {{"noise", noise}, {"silence", silence}, {"a click", click}, {"two periods", twoPeriods}};
    for (const auto &c : cases) {
        EXPECT_FALSE(AnalyseNote(c.samples, rate).steady) << c.what;
    }
    EXPECT_FALSE(AnalyseNote({}, rate).steady) << "nothing";
}

} // namespace
} // namespace stemning
