#include "render_path.h"
#include "sample_renderer.h"
#include "support/literal_renderer.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>

namespace stemning {
namespace {

using testing::MakeTable;

std::vector<std::uint8_t> Render(std::int32_t durationMs, std::uint8_t volume, double frequency,
                                 const HarmonicTable &table, std::string_view mode,
                                 std::int32_t vibratoOffset = 0) {
    std::vector<std::uint8_t> samples;
    RenderSamples(samples, SampleCount(durationMs), volume, frequency,
                  Voicing{table, mode, vibratoOffset});
    return samples;
}

TEST(SampleCount, TruncatesTheSampleNumberOfADuration) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {50, 551}, {2500, 27562}, {5000, 55125}, {1, 11}, {-50, 0},
    };
    for (auto [durationMs, expected] : cases) {
        EXPECT_EQ(SampleCount(durationMs), expected) << durationMs << " ms";
    }
}

TEST(RenderSamples, AppendsExactlyTheSampleCount) {
    const HarmonicTable table = StartupHarmonicTable();
    std::vector<std::uint8_t> stream = {1, 2, 3};
    RenderSamples(stream, 551, 60, 440, Voicing{table, ModeTempered, 3});
    ASSERT_EQ(stream.size(), 3u + 551u);
    EXPECT_EQ(stream[0], 1);
    EXPECT_EQ(stream[2], 3);
    EXPECT_EQ(stream[3], 127); // phase 0 of a sine
    RenderSamples(stream, 0, 60, 440, Voicing{table, ModeTone});
    EXPECT_EQ(stream.size(), 554u);
}

TEST(RenderSamples, SilenceIs127) {
    const HarmonicTable sawtooth = MakeTable({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7});
    const HarmonicTable silent;
    struct Case {
        const char *name;
        const HarmonicTable &table;
        std::uint8_t volume;
        std::string_view mode;
    };
    const Case cases[] = {
        {"volume 0, tone", sawtooth, 0, ModeTone},
        {"volume 0, pure triad", sawtooth, 0, ModePure},
        {"volume 0, tempered triad", sawtooth, 0, ModeTempered},
        {"all weights 0", silent, 127, ModeTempered},
    };
    for (const Case &c : cases) {
        const auto samples = Render(500, c.volume, 440, c.table, c.mode, 3);
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](auto s) { return s == 127; }))
            << c.name;
    }
}

TEST(RenderSamples, TruncatesTowardZeroAroundTheOffset127) {
    // A pure cosine, the tone alone at volume 60 without vibrato: sample = Trunc(40 cos) + 127.
    const HarmonicTable cosine = MakeTable({}, {100});
    struct Case {
        const char *name;
        double frequency;
        int n;
        int expected;
    };
    const Case cases[] = {
        {"value 1 at phase 0", 440, 0, 167},
        {"value -1 at phase pi", SampleRate / 2.0, 1, 87},
        {"a hair below 1", 0.001, 1, 166},
        {"a hair above -1", SampleRate / 2.0 - 0.001, 1, 88},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> samples;
        RenderSamples(samples, c.n + 1, 60, c.frequency, Voicing{cosine, ModeTone});
        EXPECT_EQ(samples[c.n], c.expected) << c.name;
    }
    const auto sine = Render(1000, 60, 440, StartupHarmonicTable(), ModeTone);
    EXPECT_EQ(*std::max_element(sine.begin(), sine.end()), 166);
    EXPECT_EQ(*std::min_element(sine.begin(), sine.end()), 88);
}

TEST(RenderSamples, HoldsTriadPeaksAtTheEndsOfTheByte) {
    // Six voices at full volume go beyond the byte where their peaks meet: held, not wrapped.
    const HarmonicTable cosine = MakeTable({}, {100});
    std::vector<std::uint8_t> samples;
    RenderSamples(samples, 2, 127, SampleRate / 2.0, Voicing{cosine, ModePure});
    EXPECT_EQ(samples[0], 255); // 6 x 127/3 = 254 above the offset
    EXPECT_EQ(samples[1], 0);   // root at -1, fifth at 0, third at -0.707: about -144
}

// Power of the samples (taken as centred on 127) at one frequency, through a Hann window so
// that neighbouring tones do not leak into each other.
double PowerAt(const std::vector<std::uint8_t> &samples, double frequency) {
    const double w = 2 * std::numbers::pi * frequency / SampleRate;
    const double length = static_cast<double>(samples.size());
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n);
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / length);
        sum += hann * (samples[n] - 127.0) * std::polar(1.0, -w * t);
    }
    return std::norm(sum);
}

TEST(RenderSamples, SoundsEachVoiceAndItsVibratoPartner) {
    struct Case {
        std::string_view mode;
        double frequency;
        std::int32_t vibratoOffset;
        std::vector<double> heard;
    };
    const double fifth = 440 * std::pow(2.0, 7.0 / 12), third = 440 * std::pow(2.0, 1.0 / 3);
    const Case cases[] = {
        {ModeTone, 440, 0, {440}},
        {ModeTone, 440, 3, {440, 443}},
        {ModeTone, 220, 3, {220, 221.5}},
        {ModeTone, 440, -3, {437, 440}},
        {ModeTone, 440, -440, {440}}, // the partner stands still at WaveValue(0) = 0
        {ModePure, 440, 0, {440, 660, 550}},
        {ModeTempered, 440, 0, {440, fifth, third}},
        {ModePure, 440, 3, {440, 443, 660, 664.5, 550, 553.75}},
    };
    for (const Case &c : cases) {
        const auto samples = Render(5000, 60, c.frequency, StartupHarmonicTable(), c.mode, c.vibratoOffset);
        double loudest = 0;
        for (double f : c.heard) {
            loudest = std::max(loudest, PowerAt(samples, f));
        }
        std::ostringstream label;
        label << c.mode << " " << c.frequency << " Hz, offset " << c.vibratoOffset;
        for (double f : c.heard) {
            EXPECT_GT(PowerAt(samples, f), 0.2 * loudest) << label.str() << ": " << f << " Hz";
        }
        // Between and beside the expected tones there is next to nothing.
        for (double f : {c.frequency - 1.1, c.frequency * 1.1, c.frequency * 1.4, c.frequency * 1.2}) {
            EXPECT_LT(PowerAt(samples, f), 0.01 * loudest) << label.str() << ": " << f << " Hz";
        }
    }
}

// The shipped renderer against the literal definition, whole 5 s sounds.
struct RenderCase {
    std::string timbre;
    std::string mode;
    std::uint8_t volume;
    std::int32_t vibratoOffset;
    double frequency;
};

void PrintTo(const RenderCase &c, std::ostream *out) {
    *out << c.timbre << ", " << c.mode << ", volume " << int(c.volume) << ", offset "
         << c.vibratoOffset << ", " << c.frequency << " Hz";
}

std::vector<RenderCase> RenderCases() {
    const std::string modes[] = {"TONE", "REN", "TEMP"};
    struct Setting {
        std::uint8_t volume;
        std::int32_t vibratoOffset;
        double frequency;
    };
    // Each timbre and mode with settings that together take every volume, offset and frequency.
    const Setting settings[] = {{60, 0, 440}, {127, 3, 880}, {60, -3, 55}, {127, -440, 440}, {0, 3, 440}};
    std::vector<RenderCase> cases;
    int rotation = 0;
    for (const auto &timbre : testing::TimbreCases()) {
        for (const auto &mode : modes) {
            for (int i = 0; i < 2; ++i) {
                const Setting &s = settings[(rotation++) % std::size(settings)];
                cases.push_back({timbre.name, mode, s.volume, s.vibratoOffset, s.frequency});
            }
        }
    }
    // The settings most prone to exact boundaries: volume 60 makes the gain a whole 20.
    cases.push_back({"PureCosine", "TONE", 60, 0, 441});
    cases.push_back({"CosineOnTwelfth", "REN", 60, 0, 882});
    cases.push_back({"SineAndCosineFundamental", "TONE", 60, 3, 440});
    return cases;
}

class RendererMatchesDefinition : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RendererMatchesDefinition, ByteForByte) {
    const RenderCase &c = GetParam();
    const HarmonicTable table = testing::TimbreNamed(c.timbre);
    const Voicing voicing{table, c.mode, c.vibratoOffset};
    const std::int32_t count = SampleCount(5000);
    const auto literal = testing::LiteralRenderSamples(count, c.volume, c.frequency, voicing);
    // Both builds of the inner loop: the baseline, and the AVX2 and FMA one where the
    // processor has it.
    std::vector<RenderPath> paths = {RenderPath::Baseline};
    if (WideRenderPathAvailable()) {
        paths.push_back(RenderPath::Wide);
    }
    for (RenderPath path : paths) {
        SCOPED_TRACE(path == RenderPath::Wide ? "wide path" : "baseline path");
        ForceRenderPath(path);
        ASSERT_EQ(ActiveRenderPath(), path);
        std::vector<std::uint8_t> shipped;
        RenderSamples(shipped, count, c.volume, c.frequency, voicing);
        ForceRenderPath(RenderPath::Automatic);
        ASSERT_EQ(shipped.size(), literal.size());
        int differences = 0;
        for (std::int32_t n = 0; n < count; ++n) {
            if (shipped[n] != literal[n]) {
                const long double value = testing::LiteralSampleValue(n, c.volume, c.frequency, voicing);
                ADD_FAILURE() << "sample " << n << ": shipped " << int(shipped[n]) << ", definition "
                              << int(literal[n]) << " from " << value;
                ++differences;
            }
        }
        // The renderer recomputes samples near a boundary the precise way, so none may differ.
        EXPECT_EQ(differences, 0);
    }
}

// The streaming form: the sound made in pieces of uneven sizes, from an index well into the
// signal, is byte for byte the sound made whole; and far into an endless signal it is still the
// definition's.
TEST_P(RendererMatchesDefinition, InPiecesByteForByte) {
    const RenderCase &c = GetParam();
    const HarmonicTable table = testing::TimbreNamed(c.timbre);
    const Voicing voicing{table, c.mode, c.vibratoOffset};
    const std::int32_t count = SampleCount(5000);
    std::vector<std::uint8_t> whole;
    RenderSamples(whole, count, c.volume, c.frequency, voicing);
    std::vector<std::uint8_t> pieces;
    const std::int32_t sizes[] = {1, 63, 64, 65, 110, 441, 1000, 7};
    for (std::int32_t first = 0, i = 0; first < count; ++i) {
        const std::int32_t size = std::min(sizes[i % std::size(sizes)], count - first);
        RenderSampleRange(pieces, first, size, c.volume, c.frequency, voicing);
        first += size;
    }
    EXPECT_EQ(pieces, whole);
    // An hour in: a stretch of the endless signal against the definition.
    const std::int32_t later = SampleRate * 3600;
    std::vector<std::uint8_t> stretch;
    RenderSampleRange(stretch, later, 300, c.volume, c.frequency, voicing);
    ASSERT_EQ(stretch.size(), 300u);
    for (std::int32_t n = 0; n < 300; ++n) {
        const long double value = testing::LiteralSampleValue(later + n, c.volume, c.frequency, voicing);
        const auto expected = static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(std::clamp(value, -1000.0L, 1000.0L)) + 127, 0, 255));
        ASSERT_EQ(stretch[n], expected) << "sample " << later + n;
    }
}

std::string CaseName(const ::testing::TestParamInfo<RenderCase> &info) {
    const RenderCase &c = info.param;
    std::ostringstream name;
    name << c.timbre << "_" << c.mode << "_v" << int(c.volume) << "_o"
         << (c.vibratoOffset < 0 ? "m" : "") << std::abs(c.vibratoOffset) << "_f" << c.frequency
         << "_" << info.index;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(WholeSounds, RendererMatchesDefinition, ::testing::ValuesIn(RenderCases()),
                         CaseName);

} // namespace
} // namespace stemning
