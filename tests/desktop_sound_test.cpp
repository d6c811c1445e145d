// The player on both sound servers that desktops run: PulseAudio itself and PipeWire's
// PulseAudio server. Sounds must arrive whole and clean, on time, and under the program's name.
#include "render_and_play.h"
#include "pulse_player.h"
#include "support/server_fixture.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace stemning {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint8_t Silence = 128; // what an idle sink's monitor gives in u8

using DesktopSound = testing::OnEachServer;

// One sound to play: a timbre known to TimbreNamed, the mode, the length and the vibrato. Volume
// 60 and 440 Hz are the same for the whole series.
struct Sound {
    const char *timbre;
    std::string_view mode;
    std::int32_t durationMs;
    std::int32_t vibrato;
};

// Skips the 46 bytes of header so that just the samples are left, one byte each, as the recorder
// gives them. The image must hold at least those 46 bytes.
std::vector<std::uint8_t> SamplesOf(const WaveImage &image) { return {image.begin() + 46, image.end()}; }

TEST_P(DesktopSound, SoundsInARowArriveWholeCleanAndOnTime) {
    const Sound sounds[] = {
        {"Sinustone", ModeTone, 50, 0},   {"Savtak", ModePure, 300, 0},      {"Firkant", ModeTempered, 120, 3},
        {"Trekant", ModeTone, 50, 0},     {"AllWeights", ModeTone, 200, 0},  {"Sinustone", ModePure, 50, 0},
        {"Savtak", ModeTone, 500, 4},     {"PureCosine", ModeTone, 100, 0},  {"Firkant", ModeTone, 50, 0},
        {"Trekant", ModeTempered, 250, 0}, {"Sinustone", ModeTone, 400, -3}, {"Savtak", ModeTempered, 50, 0},
        {"SmallMixed", ModeTone, 150, 0}, {"Firkant", ModePure, 200, 2},     {"Sinustone", ModeTempered, 80, 0},
        {"Trekant", ModePure, 50, 0},     {"AllWeights", ModePure, 300, 0},  {"Savtak", ModeTone, 60, 0},
        {"CosineOnTwelfth", ModeTone, 100, 0}, {"Sinustone", ModeTone, 1000, 0},
    };
    // The recorder must be running before the first sound, or that sound's start would be missing
    // from the recording.
    testing::SinkRecorder recorder(*server_);
    ASSERT_TRUE(recorder.Started());
    // One player serves the whole series, so whatever one sound leaves behind in it would show in
    // the next.
    PulseSoundPlayer player;
    std::vector<std::vector<std::uint8_t>> played;
    for (const Sound &s : sounds) {
        const HarmonicTable table = testing::TimbreNamed(s.timbre);
        const Voicing voicing{table, s.mode, s.vibrato};
        const auto start = Clock::now();
        RenderAndPlay(s.durationMs, 60, 440, voicing, player, {}, "Lyt til tonen alene");
        const auto elapsed = Clock::now() - start;
        // RenderAndPlay returns when the sound is over, so its running time is the sound's length:
        // a 50 ms sound must take between 45 and 150 ms. Returning earlier would mean that the end
        // was cut off or not waited for.
        EXPECT_GE(elapsed, std::chrono::milliseconds(s.durationMs) - 5ms) << s.timbre << " " << s.durationMs;
        EXPECT_LE(elapsed, std::chrono::milliseconds(s.durationMs) + 100ms) << s.timbre << " " << s.durationMs;
        played.push_back(SamplesOf(BuildWaveImage(s.durationMs, 60, 440, voicing)));
    }
    // Gives the end of the last sound time to reach the recorder before it is stopped.
    std::this_thread::sleep_for(200ms);
    const auto recorded = recorder.Finish();

    // Each sound stands in the recording, in order; a few ms may be lost at its start.
    constexpr std::size_t MaxLost = SampleRate / 50;
    std::vector<bool> inSound(recorded.size(), false);
    std::size_t from = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        // The search begins where the previous sound ended, which is what enforces the order and
        // keeps two similar sounds from being matched to the same stretch.
        const std::vector<std::uint8_t> rest(recorded.begin() + static_cast<std::ptrdiff_t>(from), recorded.end());
        const auto at = testing::FindRecording(rest, played[i], MaxLost);
        ASSERT_TRUE(at) << "sound " << i << " (" << sounds[i].timbre << ", " << sounds[i].durationMs
                        << " ms) is not in the recording after byte " << from;
        const std::size_t begin = from + *at;
        const std::size_t end = std::min(recorded.size(), begin + played[i].size());
        std::fill(inSound.begin() + static_cast<std::ptrdiff_t>(begin), inSound.begin() + static_cast<std::ptrdiff_t>(end), true);
        from = end;
    }
    // Around the sounds the sink is silent: no full-scale run before, between or after them.
    std::size_t noisy = 0, zeros = 0;
    // Zero bytes are counted everywhere, inside the sounds too, since at volume 60 the samples
    // stay clear of full scale. Other deviations from silence count just outside the stretches
    // marked above.
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        zeros += recorded[i] == 0x00;
        noisy += !inSound[i] && recorded[i] != Silence;
    }
    EXPECT_EQ(zeros, 0u) << "full-scale negative samples in the recording";
    EXPECT_EQ(noisy, 0u) << "samples outside the sounds";
}

TEST_P(DesktopSound, TheMixerSeesTheProgramAndNamesTheSound) {
    testing::SinkRecorder recorder(*server_);
    ASSERT_TRUE(recorder.Started());
    const HarmonicTable table = StartupHarmonicTable();
    PulseSoundPlayer player(ClientIdentity{"Stemning", "dk.quorvale.Stemning", "dk.quorvale.Stemning", "1.2.3"});
    // RenderAndPlay blocks for the sound's 1.5 seconds, so it runs in a thread of its own while
    // the server is asked about the stream. The captured locals outlive the thread because it is
    // joined below.
    std::thread playing([&] {
        RenderAndPlay(1500, 60, 440, Voicing{table, ModePure}, player, {}, "Ren treklang");
    });
    std::string streams, clients;
    // The limit of 1000 ms is shorter than the 1500 ms sound, so the client should still be
    // connected when the clients are listed next. streams keeps the last answer for the failure
    // message.
    const bool seen = testing::WaitFor(
        [&] {
            streams = server_->Pactl("list sink-inputs");
            return streams.find("media.name") != std::string::npos;
        },
        1000ms);
    clients = server_->Pactl("list clients");
    // The join has to come before the fatal assertion: that one returns from the test, and
    // destroying a thread not yet joined ends the whole process.
    playing.join();
    ASSERT_TRUE(seen) << streams;
    for (const char *expected : {"media.role = \"music\"", "media.name = \"Ren treklang\""}) {
        EXPECT_NE(streams.find(expected), std::string::npos) << expected << " not in\n" << streams;
    }
    for (const char *expected : {"application.name = \"Stemning\"", "application.id = \"dk.quorvale.Stemning\"",
                                 "application.icon_name = \"dk.quorvale.Stemning\"",
                                 "application.version = \"1.2.3\""}) {
        EXPECT_NE(clients.find(expected), std::string::npos) << expected << " not in\n" << clients;
    }
}

// Instantiates the tests above for each server, with the server's name as part of the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, DesktopSound, testing::EachServer(), testing::ServerOfTest);

} // namespace
} // namespace stemning
