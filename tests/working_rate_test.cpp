// The working rate: a recording at a high rate comes down to at most 48 kHz with its tone,
// level and phase kept and what lies above half the new rate removed; the silence before the
// sound is passed over, and no more than a minute of sound is kept, whatever the header says.
#include "working_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace stemning {
namespace {

double Tone(double hz, double t) { return 0.5 * std::sin(2 * std::numbers::pi * hz * t) + 0.2 * std::cos(6 * std::numbers::pi * hz * t); }

// What `working` keeps of `silence` seconds of silence and then `seconds` of the tone at `hz`,
// fed in blocks as a reader feeds it.
std::vector<float> Fed(double rate, double seconds, double hz, double silence, WorkingRate &working) {
    std::vector<float> block(4096);
    const auto total = std::size_t((seconds + silence) * rate);
    for (std::size_t at = 0; at < total && !working.Full(); at += block.size()) {
        const std::size_t count = std::min(block.size(), total - at);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = double(at + i) / rate;
            block[i] = t < silence ? 0.0F : float(Tone(hz, t));
        }
        working.Take({block.data(), count});
    }
    return std::move(working).Kept();
}

TEST(WorkingRate, BringsAHighRateDownWithTheToneItsLevelAndItsPhaseKept) {
    for (double rate : {96000.0, 192000.0, 384000.0, 1e6, 2e7}) {
        SCOPED_TRACE(rate);
        WorkingRate working(rate);
        EXPECT_LE(working.Rate(), HighestWorkingRate);
        EXPECT_GE(working.Rate(), HighestWorkingRate * 0.75);
        const double out = working.Rate();
        const std::vector<float> kept = Fed(rate, rate > 1e6 ? 0.2 : 1.0, 440, 0, working);
        ASSERT_GT(kept.size(), std::size_t(0.15 * out));
        double worst = 0;
        for (std::size_t j = 100; j + 100 < kept.size(); ++j) {
            worst = std::max(worst, std::abs(kept[j] - Tone(440, double(j) / out)));
        }
        EXPECT_LT(worst, 0.01) << "sample for sample the tone, at its own time";
    }
    WorkingRate plain(44100);
    EXPECT_EQ(plain.Rate(), 44100);
}

TEST(WorkingRate, RemovesWhatLiesAboveHalfTheWorkingRate) {
    for (double rate : {96000.0, 384000.0}) {
        WorkingRate working(rate);
        std::vector<float> block(static_cast<std::size_t>(rate));
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = float(0.5 * std::sin(2 * std::numbers::pi * 30000 * double(i) / rate)); // 30 kHz
        }
        working.Take(block);
        const std::vector<float> kept = std::move(working).Kept();
        double sum = 0;
        for (std::size_t j = 200; j < kept.size(); ++j) {
            sum += double(kept[j]) * kept[j];
        }
        EXPECT_LT(std::sqrt(sum / double(kept.size() - 200)), 0.005) << rate; // -40 dB of the tone
    }
}

TEST(WorkingRate, PassesOverTheSilenceBeforeTheSoundAndKeepsAMinuteOfSound) {
    WorkingRate late(44100);
    const std::vector<float> kept = Fed(44100, 2, 220, 11 * 60, late);
    EXPECT_NEAR(late.StartSeconds(), 11 * 60, 0.021);
    EXPECT_NEAR(double(kept.size()) / 44100, 2 + 11 * 60 - late.StartSeconds(), 0.1);
    EXPECT_FALSE(late.CutShort());

    WorkingRate long_(96000);
    const std::vector<float> minute = Fed(96000, 70, 220, 0, long_);
    EXPECT_EQ(minute.size(), std::size_t(KeptSeconds * 48000));
    EXPECT_TRUE(long_.Full());

    WorkingRate beyond(48000);
    Fed(48000, 61, 220, 0, beyond);
    std::vector<float> more(10, 0.5F);
    EXPECT_FALSE(beyond.Take(more));
    EXPECT_TRUE(beyond.CutShort());

    WorkingRate quiet(48000);
    EXPECT_TRUE(Fed(48000, 0, 220, 2, quiet).empty()) << "silence alone keeps nothing";
}

} // namespace
} // namespace stemning
