// The live tone's settings as the row that crosses into the page's audio worklet: every value
// comes back as it went, and a damaged row still gives settings the signal can play.
#include "live_settings_wire.h"
#include "support/live_tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace stemning {
namespace {

TEST(LiveSettingsWire, EverySettingComesBackAsItWent) {
    for (const char *timbre : {"Sinustone", "Savtak", "AllWeights", "SmallMixed"}) {
        for (std::int32_t vibrato : {0, 4, -37}) {
            const LiveSettings settings = testing::ToneSettings(timbre, 93, 261.625, vibrato);
            EXPECT_EQ(LiveSettingsFromWire(WireOf(settings)), settings) << timbre << " " << vibrato;
        }
    }
}

TEST(LiveSettingsWire, ADamagedRowIsHeldWithinItsTypes) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    LiveSettingsWire wire = WireOf(testing::ToneSettings("Savtak", 60, 440, 0));
    wire[0] = 1e300;
    wire[HarmonicCount] = nan;
    wire[3 * HarmonicCount] = 300;       // volume
    wire[3 * HarmonicCount + 1] = infinity; // frequency
    wire[3 * HarmonicCount + 2] = -1e12; // vibrato offset
    const LiveSettings settings = LiveSettingsFromWire(wire);
    EXPECT_EQ(settings.table.SineCoefficients[0], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(settings.table.CosineCoefficients[0], 0);
    EXPECT_EQ(settings.volume, 255);
    EXPECT_EQ(settings.frequency, 0.0);
    EXPECT_EQ(settings.vibratoOffset, std::numeric_limits<std::int32_t>::min());
    LiveSignal signal(settings);
    std::vector<std::int16_t> out(512);
    signal.Render(out); // plays without undefined behaviour (the sanitizer build checks)
}

} // namespace
} // namespace stemning
