// The recording level meter in decibels: where a level lies along it, and its floor.
#include "level_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace stemning {
namespace {

TEST(LevelMeter, ShowsALevelAlongItsDecibelsFromItsFloorToFullScale) {
    const struct {
        double rms, share;
    } cases[] = {
        {1.0, 1.0},                   // full scale
        {std::pow(10, -38 / 20.0), 22.0 / 60}, // a quiet trumpet, -38 dBFS: a third, not 1 %
        {std::pow(10, -31 / 20.0), 29.0 / 60},
        {0.01, 20.0 / 60},            // the mark's level, -40 dBFS
        {0.001, 0.0},                 // the floor, -60 dBFS
        {1e-9, 0.0},
        {0.0, 0.0},
        {-0.5, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {4.0, 1.0},                   // over full scale stays at the end
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(MeterShare(LevelDb(c.rms)), c.share, 1e-9) << c.rms;
    }
    EXPECT_NEAR(MeterShare(GoodLevelDb), 1.0 / 3, 1e-9);
}

} // namespace
} // namespace stemning
