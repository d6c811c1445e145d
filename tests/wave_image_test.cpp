/*
 * Checks the bytes of the wave images that BuildWaveImage makes and what ReadWaveImage accepts.
 * The first test pins the header down offset by offset, with Field and Tag decoding the raw bytes.
 * The reading tests rely on that layout: one expects the samples to begin at byte 46, the other
 * overwrites known offsets in a good image and expects a refusal. A change to the header's layout
 * therefore touches all three tests.
 */
#include "render_and_play.h"
#include "wave_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace stemning {
namespace {

// Puts a little-endian number together from its lowest byte up: 11025 is stored as 0x11, 0x2B, 0,
// 0 and gives 0x11 + 0x2B00. `bytes` may be at most 4, the width of the result.
std::uint32_t Field(const WaveImage &image, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint32_t>(image.at(at + i)) << (8 * i);
    }
    return value;
}

// The length is given because a chunk tag has no terminating zero. The image must hold four bytes
// from `at` on.
std::string Tag(const WaveImage &image, std::size_t at) {
    return std::string(reinterpret_cast<const char *>(image.data() + at), 4);
}

TEST(WaveImage, HeaderFieldsByOffset) {
    const HarmonicTable table = StartupHarmonicTable();
    // The sample count is cut, not rounded: 50 ms at 11025 Hz is 551.25 samples and gives 551, and
    // 2500 ms is 27562.5 and gives 27562.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{0, 0}, {50, 551}, {2500, 27562}};
    for (auto [durationMs, n] : cases) {
        SCOPED_TRACE(std::to_string(durationMs) + " ms");
        const WaveImage image = BuildWaveImage(durationMs, 60, 440, Voicing{table, ModeTone});
        ASSERT_EQ(image.size(), 46 + n); // nothing after the last sample, odd N included
        EXPECT_EQ(Tag(image, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, 8 bytes: 46 + n - 8 = n + 38.
        EXPECT_EQ(Field(image, 4, 4), n + 38);
        EXPECT_EQ(Tag(image, 8), "WAVE");
        EXPECT_EQ(Tag(image, 12), "fmt ");
        EXPECT_EQ(Field(image, 16, 4), 18u);
        EXPECT_EQ(Field(image, 20, 2), 1u);     // integer PCM
        EXPECT_EQ(Field(image, 22, 2), 1u);     // channels
        EXPECT_EQ(Field(image, 24, 4), 11025u); // samples per second
        EXPECT_EQ(Field(image, 28, 4), 11025u); // average bytes per second
        EXPECT_EQ(Field(image, 32, 2), 1u);     // block align
        EXPECT_EQ(Field(image, 34, 2), 8u);     // bits per sample
        EXPECT_EQ(Field(image, 36, 2), 0u);     // extra format bytes
        EXPECT_EQ(Tag(image, 38), "data");
        EXPECT_EQ(Field(image, 42, 4), n);
        // With no samples the image ends at byte 45, so there is no first sample to read.
        if (n > 0) {
            EXPECT_EQ(image[46], 127); // the sine starts at phase 0
        }
    }
}

TEST(ReadWaveImage, ReadsTheProgramsOwnImages) {
    const HarmonicTable table = StartupHarmonicTable();
    for (std::int32_t durationMs : {0, 50, 1000}) {
        const WaveImage image = BuildWaveImage(durationMs, 60, 440, Voicing{table, ModePure});
        const auto content = ReadWaveImage(image);
        ASSERT_TRUE(content) << durationMs;
        EXPECT_EQ(content->sampleRate, 11025u);
        EXPECT_EQ(content->channels, 1);
        EXPECT_EQ(content->bitsPerSample, 8);
        // The samples are a view into the image, not a copy, so the image must outlive the content
        // read from it.
        EXPECT_EQ(content->samples.data(), image.data() + 46);
        EXPECT_EQ(content->samples.size(), static_cast<std::size_t>(SampleCount(durationMs)));
    }
}

TEST(ReadWaveImage, RefusesBrokenImages) {
    const HarmonicTable table = StartupHarmonicTable();
    const WaveImage good = BuildWaveImage(50, 60, 440, Voicing{table, ModeTone});
    // Takes the image by value and returns the changed copy, so `good` stays intact for the rows
    // that follow.
    auto put = [](WaveImage image, std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return image;
    };
    struct Case {
        const char *name;
        WaveImage image;
    };
    const WaveImage truncated(good.begin(), good.end() - 1);
    WaveImage wrongTag = good;
    std::memcpy(wrongTag.data() + 8, "WAVX", 4);
    WaveImage noFormat = good;
    // Renaming the format chunk leaves its size valid, so the data chunk is reached with no format
    // known.
    std::memcpy(noFormat.data() + 12, "junk", 4);
    // The patched sizes follow from the 551 sample bytes of `good`: 552 is one more than there is,
    // and 551 bytes cannot be split into 16-bit samples.
    const Case cases[] = {
        {"empty", {}},
        {"only RIFF", WaveImage(good.begin(), good.begin() + 4)},
        {"truncated by one byte", truncated},
        {"not WAVE", wrongTag},
        {"data before any format", noFormat},
        {"RIFF size beyond the image", put(good, 4, 0xFFFFFFF0u, 4)},
        {"data size beyond the image", put(good, 42, 552, 4)},
        {"format chunk too short", put(good, 16, 8, 4)},
        {"format chunk beyond the image", put(good, 16, 0x7FFFFFFFu, 4)},
        {"not integer PCM", put(good, 20, 3, 2)},
        {"no channels", put(good, 22, 0, 2)},
        {"24 bits", put(good, 34, 24, 2)},
        {"sample rate 0", put(good, 24, 0, 4)},
        {"16 bits with an odd data size", put(good, 34, 16, 2)},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(ReadWaveImage(c.image)) << c.name;
    }
}

} // namespace
} // namespace stemning
