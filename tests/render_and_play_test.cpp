/*
 * Checks rendering and playing together, first with a player that only keeps the images it is
 * handed, then with PulseSoundPlayer against a private server whose sink is recorded.
 * BuildWaveImage, given the same arguments, supplies the expected bytes in both. The tests with
 * PulseSoundPlayer choose the server for the whole process, so each must do so before it plays.
 */
#include "render_and_play.h"
#include "pulse_player.h"
#include "support/capturing_player.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace stemning {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using testing::CapturingPlayer;

TEST(RenderAndPlay, RefusesFrequenciesAboveSixTenthsOfTheSampleRate) {
    const HarmonicTable table = StartupHarmonicTable();
    struct Case {
        double frequency;
        const char *message; // empty when the sound is played
    };
    // The limit is 0.6 * 11025 = 6615 Hz and is itself allowed: 6615 plays, while 6615.5 is
    // refused and rounded to 6616 in the message.
    const Case cases[] = {
        {7000, "Sample rate of 11025 is too Low to play a tone of 7000Hz"},
        {6615.5, "Sample rate of 11025 is too Low to play a tone of 6616Hz"},
        {6615, ""},
        {880, ""},
        {55, ""},
    };
    for (const Case &c : cases) {
        CapturingPlayer player;
        std::vector<std::string> messages;
        RenderAndPlay(50, 60, c.frequency, Voicing{table, ModeTone}, player,
                      [&](const std::string &m) { messages.push_back(m); });
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(messages.empty()) << c.frequency;
            ASSERT_EQ(player.images.size(), 1u) << c.frequency;
            EXPECT_EQ(player.images[0], BuildWaveImage(50, 60, c.frequency, Voicing{table, ModeTone}));
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(player.images.empty()) << c.frequency;
        }
    }
}

TEST(RenderAndPlay, HandsTheEmptySoundToThePlayerToo) {
    const HarmonicTable table = StartupHarmonicTable();
    CapturingPlayer player;
    RenderAndPlay(0, 60, 440, Voicing{table, ModeTone}, player, {});
    ASSERT_EQ(player.images.size(), 1u);
    // The header alone: 46 bytes and no samples.
    EXPECT_EQ(player.images[0].size(), 46u);
}

TEST(PulseSoundPlayer, PlaysTheWholeSoundAndReturnsWhenItHasBeenHeard) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    const HarmonicTable table = StartupHarmonicTable();
    struct Case {
        std::int32_t durationMs;
        std::string_view mode;
    };
    // A second of the just triad, and a sound shorter than the server's start-up buffer.
    for (const Case &c : {Case{1000, ModePure}, Case{50, ModeTone}}) {
        SCOPED_TRACE(std::to_string(c.durationMs) + " ms");
        // Must be recording before the sound starts, or its beginning would be lost.
        testing::SinkRecorder recorder(server);
        ASSERT_TRUE(recorder.Started());
        const Voicing voicing{table, c.mode, 3};
        PulseSoundPlayer player;
        const auto start = Clock::now();
        RenderAndPlay(c.durationMs, 60, 440, voicing, player, {});
        const auto elapsed = Clock::now() - start;
        // Gives the end of the sound time to reach the recorder before it is stopped.
        std::this_thread::sleep_for(milliseconds(200));
        const auto recorded = recorder.Finish();

        // Returning sooner would mean the sound was not heard out; the 300 ms above that is for
        // connecting and draining.
        EXPECT_GE(elapsed, milliseconds(c.durationMs));
        EXPECT_LE(elapsed, milliseconds(c.durationMs + 300));
        const WaveImage image = BuildWaveImage(c.durationMs, 60, 440, voicing);
        // Skips the 46-byte header, since only the samples reach the sink.
        const std::vector<std::uint8_t> samples(image.begin() + 46, image.end());
        EXPECT_TRUE(testing::FindRecording(recorded, samples, SampleRate / 50))
            << "recorded " << recorded.size() << " bytes without the sound in them";
    }
}

// The sound would last 2 s, so returning within 1 s shows that the player neither waits out the
// duration nor hangs on the connection.
TEST(PulseSoundPlayer, ReturnsPromptlyWithoutAServer) {
    testing::TemporaryFolder folder;
    setenv("PULSE_SERVER", ("unix:" + (folder.Path() / "nothing-here").string()).c_str(), 1);
    const HarmonicTable table = StartupHarmonicTable();
    PulseSoundPlayer player;
    const auto start = Clock::now();
    RenderAndPlay(2000, 60, 440, Voicing{table, ModeTone}, player, {});
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
}

} // namespace
} // namespace stemning
