// The live tone on both sound servers that desktops run, recorded from the null sink's monitor:
// the button's bytes once it has faded in, a preset heard at the sample it was taken at, clean
// fades, a closed stream after it is turned off, and a server that dies under it.
#include "pulse_live_tone.h"
#include "pulse_player.h"
#include "render_and_play.h"
#include "support/live_tones.h"
#include "support/server_fixture.h"
#include "support/sound_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace stemning {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint8_t Silence = 128;

using testing::LargestStep;
using testing::ToneButtonSamples;

LiveSettings Tone(const std::string &timbre, std::uint8_t volume = 60, double frequency = 440) {
    return testing::ToneSettings(timbre, volume, frequency);
}

// Where the live tone's sample 0 stands in a recording: its bytes after the fade-in are the
// button's for `unchangedFor` samples, and before the fade-in the sink was silent.
std::optional<std::size_t> SwitchOnIn(const std::vector<std::uint8_t> &recorded, const LiveSettings &settings,
                                      std::int32_t unchangedFor) {
    const auto button = ToneButtonSamples(settings, unchangedFor);
    const std::vector<std::uint8_t> afterFade(button.begin() + LiveSignal::FadeInSamples, button.end());
    const auto at = testing::FindRecording(recorded, afterFade, 0);
    if (!at || *at < LiveSignal::FadeInSamples) {
        return std::nullopt;
    }
    return *at - LiveSignal::FadeInSamples;
}

using LiveToneOnServer = testing::OnEachServer;

TEST_P(LiveToneOnServer, UnchangedItIsTheButtonsToneSampleForSampleFromTheSwitchOn) {
    const LiveSettings settings = testing::ToneSettings("AllWeights", 90, 440, 3);
    testing::SinkRecorder recorder(*server_);
    ASSERT_TRUE(recorder.Started());
    std::this_thread::sleep_for(100ms);
    PulseLiveTone tone;
    std::atomic<bool> lost = false;
    tone.Start(settings, [&] { lost = true; });
    std::this_thread::sleep_for(3s);
    tone.Stop();
    std::this_thread::sleep_for(200ms);
    const auto recorded = recorder.Finish();
    EXPECT_FALSE(lost);

    const std::int32_t imageLength = SampleCount(2500); // the button's sound at the window's start length
    const auto on = SwitchOnIn(recorded, settings, imageLength);
    ASSERT_TRUE(on) << "the button's 2.5 s are not in the " << recorded.size() << " bytes recorded";
    EXPECT_TRUE(std::all_of(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(*on),
                            [](std::uint8_t s) { return s == Silence; }))
        << "sound before the switch-on";
    // The fade-in rises from silence to the tone.
    const auto button = ToneButtonSamples(settings, imageLength);
    for (int n = 0; n < LiveSignal::FadeInSamples; ++n) {
        EXPECT_LE(std::abs(recorded[*on + n] - 128), std::abs(button[n] - 128) + 1) << "sample " << n;
    }
    // After the tone: its fade-out, then silence, and never a full-scale negative sample.
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), 0x00), 0);
    const std::span tail = std::span(recorded).subspan(*on + imageLength);
    EXPECT_LE(LargestStep(tail), LargestStep(button) + 1);
    EXPECT_EQ(tail.back(), Silence);
    EXPECT_EQ(tone.Underruns(), 0);
}

TEST_P(LiveToneOnServer, APresetIsHeardFromTheSampleItWasTakenAt) {
    const LiveSettings sine = Tone("Sinustone", 80);
    const LiveSettings sawtooth = Tone("Savtak", 80);
    testing::SinkRecorder recorder(*server_);
    ASSERT_TRUE(recorder.Started());
    std::this_thread::sleep_for(100ms);
    PulseLiveTone tone;
    tone.Start(sine, {});
    std::this_thread::sleep_for(1s);
    const std::optional<std::int64_t> heardAtClick = tone.HeardSample();
    tone.Change(sawtooth);
    std::this_thread::sleep_for(1s);
    ASSERT_NE(tone.Signal(), nullptr);
    const LiveSignal::Applied applied = tone.Signal()->LastApplied();
    tone.Stop();
    const auto recorded = recorder.Finish();

    ASSERT_EQ(applied.changes, 1u);
    ASSERT_TRUE(heardAtClick);
    // The change went into the stream right where the listener was: behind it only what the
    // server holds ahead, a small part of a second.
    EXPECT_GT(applied.at, *heardAtClick);
    EXPECT_LT(applied.at - *heardAtClick, SampleRate / 4);

    const auto on = SwitchOnIn(recorded, sine, static_cast<std::int32_t>(applied.at));
    ASSERT_TRUE(on) << "the sine before the change is not in the recording";
    const std::size_t change = *on + static_cast<std::size_t>(applied.at);
    ASSERT_LT(change + 3000, recorded.size());
    const std::span before = std::span(recorded).subspan(change - 2205, 2205);
    const std::span after = std::span(recorded).subspan(change + LiveSignal::CrossfadeSamples, 2205);
    const auto sawtoothAlone = ToneButtonSamples(sawtooth, 2205);
    for (const int harmonic : {2, 3, 5, 8}) {
        const double hz = 440.0 * harmonic;
        EXPECT_LT(testing::Amplitude(before, hz), 0.5) << hz << " Hz before the change";
        EXPECT_NEAR(testing::Amplitude(after, hz), testing::Amplitude(sawtoothAlone, hz), 0.6) << hz << " Hz after it";
    }
    const std::span around = std::span(recorded).subspan(change - 300, 600);
    EXPECT_LE(LargestStep(around), LargestStep(sawtoothAlone) + 1);
    EXPECT_EQ(std::count(around.begin(), around.end(), 0x00), 0);
}

TEST_P(LiveToneOnServer, TurnedOffItLeavesNothingInTheMixer) {
    // A bound far beyond the fade: turning off ends when the server has played the fade.
    PulseLiveTone tone({}, "Lyt vedvarende til tonen", {.connect = 1000ms, .fadeOut = 5000ms});
    testing::SinkRecorder recorder(*server_);
    ASSERT_TRUE(recorder.Started());
    tone.Start(Tone("Firkant"), {});
    std::string streams;
    EXPECT_TRUE(testing::WaitFor(
        [&] {
            streams = server_->Pactl("list sink-inputs");
            return streams.find("Lyt vedvarende til tonen") != std::string::npos;
        },
        2000ms))
        << streams;
    const auto stopping = Clock::now();
    tone.Stop();
    EXPECT_LT(Clock::now() - stopping, 20ms) << "turning off waited for the server";
    tone.WaitUntilQuiet();
    EXPECT_LT(Clock::now() - stopping, 2000ms) << "the server never reported the fade played";
    EXPECT_TRUE(testing::WaitFor(
        [&] { return server_->Pactl("list sink-inputs").find("Lyt vedvarende") == std::string::npos; }, 1000ms));
    // Turned on again, it plays again.
    tone.Start(Tone("Trekant"), {});
    EXPECT_TRUE(testing::WaitFor([&] { return tone.HeardSample().value_or(0) > SampleRate / 10; }, 2000ms));
}

INSTANTIATE_TEST_SUITE_P(Servers, LiveToneOnServer, testing::EachServer(), testing::ServerOfTest);

// The live tone on a private PulseAudio daemon that a test kills, freezes or starts again:
// how often the tone reports a loss is counted, and what it writes to standard error is kept.
class LiveToneFaults : public ::testing::Test {
protected:
    explicit LiveToneFaults(
        testing::PrivateSoundServer::Configuration configuration = testing::PrivateSoundServer::Configuration::TestSink)
        : server_(configuration) {}

    void SetUp() override {
        ASSERT_TRUE(server_.Started()) << server_.Log();
        server_.UseInThisProcess();
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }

    void TearDown() override { Errors(); }

    void Start(const char *timbre) { tone_.Start(Tone(timbre), [this] { ++lost_; }); }

    bool HeardFor(std::int64_t samples, std::chrono::milliseconds limit) {
        return testing::WaitFor([&] { return tone_.HeardSample().value_or(0) > samples; }, limit);
    }

    // What the tone wrote to standard error; asked for once, it ends the capture.
    std::string Errors() {
        if (!std::exchange(capturing_, false)) {
            return errors_;
        }
        errors_ = ::testing::internal::GetCapturedStderr();
        return errors_;
    }

    testing::PrivateSoundServer server_;
    std::atomic<int> lost_ = 0;
    PulseLiveTone tone_;

private:
    bool capturing_ = false;
    std::string errors_;
};

TEST_F(LiveToneFaults, ReportsOnceAndGoesOnWhenTheServerComesBack) {
    server_.Kill();
    Start("Savtak");
    EXPECT_TRUE(testing::WaitFor([&] { return lost_ > 0; }, 1500ms));
    std::this_thread::sleep_for(200ms);
    tone_.Stop();
    const std::string errors = Errors();
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("stemning: live tone stopped: ", 0), 0u) << errors;

    ASSERT_TRUE(server_.Restart()) << server_.Log();
    testing::SinkRecorder recorder(server_);
    ASSERT_TRUE(recorder.Started());
    lost_ = 0;
    Start("Savtak");
    EXPECT_TRUE(HeardFor(SampleRate / 5, 2000ms));
    tone_.Stop();
    EXPECT_EQ(lost_, 0);
    const auto recorded = recorder.Finish();
    EXPECT_GT(std::count_if(recorded.begin(), recorded.end(), [](std::uint8_t s) { return s != Silence; }),
              SampleRate / 10);
}

// A server that stops answering neither holds up turning the tone off nor turning it on again.
TEST_F(LiveToneFaults, AFrozenServerHoldsNothingUp) {
    testing::SinkRecorder recorder(server_);
    ASSERT_TRUE(recorder.Started());
    Start("Savtak");
    EXPECT_TRUE(HeardFor(SampleRate / 4, 2000ms));
    server_.Freeze();
    tone_.Change(Tone("Trekant"));
    auto started = Clock::now();
    tone_.Stop();
    EXPECT_LT(Clock::now() - started, 20ms) << "turning off";
    started = Clock::now();
    Start("Savtak");
    EXPECT_LT(Clock::now() - started, 100ms) << "turning on";
    EXPECT_TRUE(testing::WaitFor([&] { return lost_ > 0; }, 2000ms)) << "the frozen server was not noticed";
    tone_.Stop();
    server_.Resume();
    EXPECT_EQ(lost_, 1);
    EXPECT_NE(Errors().find("stemning: live tone stopped: sound server did not answer in time"), std::string::npos)
        << Errors();
    // The stopped tones closed within their bounds although the server never answered.
    started = Clock::now();
    tone_.WaitUntilQuiet();
    EXPECT_LT(Clock::now() - started, 1s);
}

// A server that freezes under a playing tone is noticed by the tone's position standing still:
// one line, one loss, about a second after the freeze. Thawed, it plays again.
TEST_F(LiveToneFaults, AServerThatFreezesWhileItPlaysIsNoticed) {
    testing::SinkRecorder recorder(server_);
    ASSERT_TRUE(recorder.Started());
    Start("Firkant");
    EXPECT_TRUE(HeardFor(SampleRate / 4, 2000ms));
    const auto frozenAt = Clock::now();
    server_.Freeze();
    EXPECT_TRUE(testing::WaitFor([&] { return lost_ > 0; }, 3000ms)) << "the frozen server was not noticed";
    const auto noticed = Clock::now() - frozenAt;
    EXPECT_GE(noticed, 900ms);
    EXPECT_LT(noticed, 2000ms);
    tone_.Stop();
    server_.Resume();
    const std::string errors = Errors();
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(errors, "stemning: live tone stopped: sound server stopped playing\n");
    lost_ = 0;
    Start("Savtak");
    EXPECT_TRUE(HeardFor(SampleRate / 4, 2000ms)) << "the thawed server plays again";
    EXPECT_EQ(lost_, 0);
}

// One fault of the server is one line, whichever streams notice it: a sound that the server
// dies under, and the live tone that starts again after the sound and finds no server. Once
// the server is back, the next fault is told again.
TEST_F(LiveToneFaults, OneFaultOfTheServerIsOneLine) {
    testing::SinkRecorder recorder(server_);
    ASSERT_TRUE(recorder.Started());
    std::thread killer([&] {
        std::this_thread::sleep_for(700ms);
        server_.Kill();
    });
    PulseSoundPlayer player;
    RenderAndPlay(2000, 60, 440, Voicing{testing::TimbreNamed("Savtak"), ModeTone}, player, {});
    killer.join();
    Start("Savtak"); // as the window does after a sound
    EXPECT_TRUE(testing::WaitFor([&] { return lost_ > 0; }, 1500ms));
    std::string errors = Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("stemning: sound not played: ", 0), 0u) << errors;
    EXPECT_EQ(lost_, 1) << "the window must still hear of the loss";

    ASSERT_TRUE(server_.Restart()) << server_.Log();
    testing::SinkRecorder again(server_);
    ASSERT_TRUE(again.Started());
    ::testing::internal::CaptureStderr();
    lost_ = 0;
    Start("Savtak");
    EXPECT_TRUE(HeardFor(SampleRate / 4, 2000ms));
    server_.Kill();
    EXPECT_TRUE(testing::WaitFor([&] { return lost_ > 0; }, 1500ms));
    errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("stemning: live tone stopped: ", 0), 0u) << errors;
}

TEST_F(LiveToneFaults, ServerKilledWhileItPlays) {
    testing::SinkRecorder recorder(server_);
    ASSERT_TRUE(recorder.Started());
    Start("Firkant");
    EXPECT_TRUE(HeardFor(SampleRate / 4, 2000ms));
    const auto killedAt = Clock::now();
    server_.Kill();
    EXPECT_TRUE(testing::WaitFor([&] { return lost_ > 0; }, 1000ms));
    EXPECT_LT(Clock::now() - killedAt, 1s);
    tone_.Change(Tone("Savtak")); // a slider moved after the loss changes nothing and waits for nothing
    const auto stopping = Clock::now();
    tone_.Stop();
    EXPECT_LT(Clock::now() - stopping, 100ms);
    const std::string errors = Errors();
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// Debian's own setup on a machine without a sound card: only "auto_null", with seconds of
// latency. The tone plays without a warning, and turning it off stays within its bound.
class LiveToneOnDebiansStockSetup : public LiveToneFaults {
protected:
    LiveToneOnDebiansStockSetup() : LiveToneFaults(testing::PrivateSoundServer::Configuration::DebianDefault) {}
};

TEST_F(LiveToneOnDebiansStockSetup, PlaysWithoutAWarningAndStopsWithinItsBound) {
    Start("Savtak");
    EXPECT_TRUE(HeardFor(SampleRate / 2, 5000ms));
    tone_.Change(Tone("Firkant"));
    std::this_thread::sleep_for(500ms);
    const auto stopping = Clock::now();
    tone_.Stop();
    tone_.WaitUntilQuiet();
    const auto stopped = Clock::now() - stopping;
    EXPECT_EQ(lost_, 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_LT(stopped, 500ms); // the sink never reports the fade played; the bound ends the wait
}

} // namespace
} // namespace stemning
