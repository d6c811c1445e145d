// The player against a sound server that dies, comes back, freezes or never answers.
#include "render_and_play.h"
#include "pulse_player.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace stemning {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const HarmonicTable Sine = StartupHarmonicTable();

Clock::duration TimedPlay(std::int32_t durationMs) {
    PulseSoundPlayer player;
    const auto start = Clock::now();
    RenderAndPlay(durationMs, 60, 440, Voicing{Sine, ModeTone}, player, {});
    return Clock::now() - start;
}

TEST(SoundServerFaults, KilledHalfwayThroughASoundAndThenGone) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    testing::SinkRecorder listener(server);
    ASSERT_TRUE(listener.Started());
    std::atomic<Clock::time_point> killedAt{};
    std::thread killer([&] {
        std::this_thread::sleep_for(1500ms);
        killedAt = Clock::now();
        server.Kill();
    });
    PulseSoundPlayer player;
    RenderAndPlay(3000, 60, 440, Voicing{Sine, ModeTone}, player, {});
    const auto returnedAt = Clock::now();
    killer.join();
    EXPECT_GT(returnedAt, killedAt.load()); // it was still playing when the server died
    EXPECT_LT(returnedAt - killedAt.load(), 1s);
    EXPECT_LT(TimedPlay(1000), 1s) << "with the server gone";
}

TEST(SoundServerFaults, ServerStartedAgainPlaysNormally) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    server.Kill();
    EXPECT_LT(TimedPlay(500), 1s);
    ASSERT_TRUE(server.Restart()) << server.Log();
    testing::SinkRecorder recorder(server);
    ASSERT_TRUE(recorder.Started());
    const auto elapsed = TimedPlay(500);
    std::this_thread::sleep_for(200ms);
    const auto recorded = recorder.Finish();
    EXPECT_GE(elapsed, 500ms);
    const WaveImage image = BuildWaveImage(500, 60, 440, Voicing{Sine, ModeTone});
    EXPECT_TRUE(testing::FindRecording(recorded, {image.begin() + 46, image.end()}, SampleRate / 50));
}

// The bound: a second to reach the server; then, once the server stops playing, about a
// second more.
TEST(SoundServerFaults, FrozenServerHoldsTheCallNoLongerThanTheBound) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    testing::SinkRecorder listener(server);
    ASSERT_TRUE(listener.Started());
    const auto normal = TimedPlay(300);
    EXPECT_GE(normal, 300ms);
    EXPECT_LT(normal, 600ms);
    std::thread freezer([&] {
        std::this_thread::sleep_for(500ms);
        server.Freeze();
    });
    const auto elapsed = TimedPlay(2000);
    freezer.join();
    server.Resume();
    // Frozen half a second in: released about a second later, long before the sound's end.
    EXPECT_GE(elapsed, 500ms + 900ms);
    EXPECT_LT(elapsed, 500ms + 1600ms);
    const auto thawed = TimedPlay(300);
    EXPECT_GE(thawed, 300ms) << "the thawed server plays again";
    EXPECT_LT(thawed, 600ms) << "the thawed server plays again";
}

TEST(SoundServerFaults, ServerThatAcceptsButNeverAnswers) {
    testing::TemporaryFolder folder;
    const auto path = folder.Path() / "silent";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0); // the kernel completes connections; nobody answers
    setenv("PULSE_SERVER", ("unix:" + path.string()).c_str(), 1);
    const auto elapsed = TimedPlay(3000);
    close(listener);
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 1500ms);
}

// Debian's own configuration on a machine without a sound card: only its null sink, with
// about 2 s of latency, and nothing recording it. Every tone is waited for to its end.
TEST(SlowSoundServer, DebiansStockNullSinkPlaysEveryToneToItsEnd) {
    testing::PrivateSoundServer server(testing::PrivateSoundServer::Configuration::DebianDefault);
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    ASSERT_NE(server.Pactl("list short sinks").find("auto_null"), std::string::npos);
    ::testing::internal::CaptureStderr();
    std::vector<Clock::duration> times;
    for (int i = 0; i < 20; ++i) {
        times.push_back(TimedPlay(i % 2 == 0 ? 100 : 400));
    }
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "");
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(times[i], i % 2 == 0 ? 100ms : 400ms) << i;
        EXPECT_LT(times[i], 5s) << i;
    }
    const auto slowest = *std::max_element(times.begin(), times.end());
    std::printf("slowest of 20 tones on the stock null sink: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
}

} // namespace
} // namespace stemning
