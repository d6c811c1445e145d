// A tone recorded from the sound server's default input: a private PulseAudio whose default
// source is its null sink's monitor, while the test plays the program's own sawtooth into the
// sink; and a server that is not there, and a recording cancelled.
#include "note_analysis.h"
#include "presets.h"
#include "recorder.h"
#include "render_and_play.h"
#include "support/processes.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Recorder, RecordsTheToneTheDefaultInputHearsAndItsRecipeComesBack) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.Pactl("set-default-source null.monitor");
    server.UseInThisProcess();
    testing::TemporaryFolder folder;
    const auto wav = folder.Path() / "savtak.wav";
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const WaveImage image = BuildWaveImage(5000, 127, 196, Voicing{sawtooth, ModeTone});
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
    testing::ChildProcess player({"paplay", "--server=" + server.Address(), wav.string()}, {});
    std::this_thread::sleep_for(500ms); // the tone under way
    int pieces = 0;
    float loudest = 0;
    // The mixer shows the recording under the name the program gives it (in its language).
    ClientIdentity identity;
    identity.recordingName = "Record a tone";
    std::string recordings;
    std::thread mixer([&] {
        for (int i = 0; i < 15 && recordings.find("media.name") == std::string::npos; ++i) {
            std::this_thread::sleep_for(100ms);
            recordings = server.Pactl("list source-outputs");
        }
    });
    const sound::Recorded recorded = sound::RecordDefaultInput(
        identity, 2.0, [&](float rms) { ++pieces, loudest = std::max(loudest, rms); }, [] { return false; });
    mixer.join();
    EXPECT_NE(recordings.find("media.name = \"Record a tone\""), std::string::npos) << recordings;
    ASSERT_EQ(recorded.error, "");
    EXPECT_FALSE(recorded.cancelled);
    EXPECT_EQ(recorded.rate, 44100);
    EXPECT_EQ(recorded.samples.size(), 88200u);
    EXPECT_GT(pieces, 10) << "the level is told as the recording goes";
    EXPECT_GT(loudest, 0.1f);
    const NoteAnalysis found = AnalyseNote(recorded.samples, recorded.rate);
    ASSERT_TRUE(found.steady);
    EXPECT_NEAR(found.fundamentalHz, 196, 0.1);
    // The recording starts somewhere in the tone, so its phases are the tone's turned: the
    // harmonics' magnitudes, against the fundamental's, are the sawtooth's 1/n.
    const double fundamental = std::hypot(found.sine[0], found.cosine[0]);
    for (int k = 1; k < 5; ++k) {
        EXPECT_NEAR(100 * std::hypot(found.sine[k], found.cosine[k]) / fundamental, sawtooth.SineCoefficients[k], 3)
            << "harmonic " << k + 1;
    }
    EXPECT_GT(found.explained, 0.95);
}

TEST(Recorder, EndsWithAReasonWhenNoServerAnswersAndStopsWhenCancelled) {
    setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    const Clock::time_point start = Clock::now();
    const sound::Recorded missing = sound::RecordDefaultInput(ClientIdentity{}, 3.0, [](float) {}, [] { return false; });
    EXPECT_NE(missing.error, "");
    EXPECT_TRUE(missing.samples.empty());
    EXPECT_LT(Clock::now() - start, 4s);

    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    const Clock::time_point asked = Clock::now();
    const sound::Recorded cancelled = sound::RecordDefaultInput(
        ClientIdentity{}, 3.0, [](float) {}, [&] { return Clock::now() - asked > 300ms; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.error, "");
    EXPECT_TRUE(cancelled.samples.empty());
    EXPECT_LT(Clock::now() - asked, 1500ms);
}

} // namespace
} // namespace stemning
