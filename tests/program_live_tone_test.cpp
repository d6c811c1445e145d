// The live tone in the real program, on a real window and sound server: turned on with
// Ctrl+L, following a preset clicked with the mouse, answering the window manager all along,
// and gone from the mixer once Escape turns it off.
#include "sample_renderer.h"
#include "support/program_fixture.h"
#include "support/sound_measures.h"
#include "support/sound_server.h"
#include "support/tables.h"
#include "support/window_pinger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutput;

class ProgramLiveTone : public testing::ProgramTest {
protected:
    void Key(const std::string &keys) { CommandOutput("xdotool key --window " + window_ + " " + keys); }

    // The program on `server`, its live tone turned on from the keyboard.
    void StartWithLiveTone(const testing::PrivateSoundServer &server, const std::vector<std::string> &locale = {}) {
        ASSERT_TRUE(server.Started()) << server.Log();
        StartBinary(STEMNING_BINARY, server.Address(), {}, locale);
        ASSERT_FALSE(window_.empty()) << ProgramLog();
        std::this_thread::sleep_for(700ms);
        ClickAt(10, 600); // the bare background takes the keyboard to the window
        Key("ctrl+l");
    }

    // Pings the window `count` times, 200 ms apart; the answers in ms, -1 for none.
    std::vector<long> Pings(testing::WindowPinger &pinger, int count) {
        const auto window = static_cast<xcb_window_t>(std::stoul(window_));
        std::vector<long> answers;
        for (int i = 0; i < count; ++i) {
            const auto answer = pinger.Ping(window, 1000ms);
            answers.push_back(answer ? static_cast<long>(answer->count()) : -1);
            std::this_thread::sleep_for(200ms);
        }
        return answers;
    }
};

TEST_F(ProgramLiveTone, FollowsAPresetAnswersPingsAndLeavesTheMixerWhenTurnedOff) {
    testing::PrivateSoundServer server;
    testing::SinkRecorder recorder(server);
    ASSERT_TRUE(recorder.Started());
    ASSERT_NO_FATAL_FAILURE(StartWithLiveTone(server));
    testing::WindowPinger pinger(display_.Name());
    ASSERT_TRUE(pinger.Connected());
    std::vector<long> answers = Pings(pinger, 5);
    const std::string streams = server.Pactl("list sink-inputs");
    ClickAt(512 + 52, 456 + 8); // "Savtak"
    const std::vector<long> more = Pings(pinger, 5);
    answers.insert(answers.end(), more.begin(), more.end());
    ClickAt(10, 600);
    Key("Escape");
    std::this_thread::sleep_for(500ms);
    const std::string after = server.Pactl("list sink-inputs");
    const auto recorded = recorder.Finish();
    program_.Stop(SIGTERM);

    EXPECT_NE(streams.find("media.name = \"Lyt vedvarende til tonen\""), std::string::npos) << streams;
    EXPECT_EQ(after.find("Lyt vedvarende"), std::string::npos) << "still in the mixer:\n" << after;
    for (long a : answers) {
        EXPECT_TRUE(a >= 0 && a <= 100) << "an answer to a ping took " << a << " ms";
    }
    // The sine first, the sawtooth's partials after the click, and nothing harsh anywhere.
    const auto sounding = std::find_if(recorded.begin(), recorded.end(), [](std::uint8_t s) { return s != 128; });
    ASSERT_LT(std::distance(sounding, recorded.end()), static_cast<std::ptrdiff_t>(recorded.size()));
    const auto on = static_cast<std::size_t>(sounding - recorded.begin());
    ASSERT_GT(recorded.size(), on + 2 * SampleRate);
    const std::span first = std::span(recorded).subspan(on + SampleRate / 10, SampleRate / 2);
    EXPECT_GT(testing::Amplitude(first, 440), 20);
    EXPECT_LT(testing::Amplitude(first, 880), 0.5);
    const auto lastSound = static_cast<std::size_t>(
        std::find_if(recorded.rbegin(), recorded.rend(), [](std::uint8_t s) { return s != 128; }).base() -
        recorded.begin());
    const std::span last = std::span(recorded).subspan(lastSound - SampleRate * 6 / 10, SampleRate / 2);
    std::vector<std::uint8_t> sawtooth;
    RenderSamples(sawtooth, SampleRate / 2, 60, 440, Voicing{testing::TimbreNamed("Savtak"), ModeTone});
    for (const double hz : {440.0, 880.0, 1320.0}) {
        EXPECT_NEAR(testing::Amplitude(last, hz), testing::Amplitude(sawtooth, hz), 0.5) << hz << " Hz";
    }
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), 0x00), 0);
    EXPECT_EQ(recorded.back(), 128);
    EXPECT_EQ(ProgramLog(), "");
}

// A sound server that stops answering (SIGSTOP): turning the tone off and on again holds the
// window up for no moment; turning it on is refused within the connection's bound with one
// line, the tick goes off, and once the server goes on Ctrl+L plays again.
// The mixer names the tone in the window's language.
TEST_F(ProgramLiveTone, InEnglishTheMixerShowsTheToneByItsEnglishName) {
    testing::PrivateSoundServer server;
    StartWithLiveTone(server, {"LANG=en_GB.UTF-8"});
    std::string streams;
    testing::WaitFor([&] { return (streams = server.Pactl("list sink-inputs")).find("media.name") != std::string::npos; }, 3s);
    program_.Stop(SIGTERM);
    EXPECT_NE(streams.find("media.name = \"Play the tone continuously\""), std::string::npos) << streams;
    EXPECT_EQ(streams.find("Lyt vedvarende"), std::string::npos) << streams;
}

TEST_F(ProgramLiveTone, AFrozenServerHoldsUpNeitherTurningItOffNorOn) {
    testing::PrivateSoundServer server;
    ASSERT_NO_FATAL_FAILURE(StartWithLiveTone(server));
    testing::WindowPinger pinger(display_.Name());
    ASSERT_TRUE(pinger.Connected());
    std::this_thread::sleep_for(700ms);
    server.Freeze();
    Key("ctrl+l"); // off
    std::vector<long> answers = Pings(pinger, 3);
    Key("ctrl+l"); // on, against the frozen server
    const std::vector<long> more = Pings(pinger, 3);
    answers.insert(answers.end(), more.begin(), more.end());
    const bool told = testing::WaitFor([&] { return ProgramLog().find("live tone stopped") != std::string::npos; }, 3s);
    server.Resume();
    Key("ctrl+l"); // the tick went off with the warning, so this turns the tone on
    const bool playsAgain = testing::WaitFor(
        [&] { return server.Pactl("list sink-inputs").find("Lyt vedvarende til tonen") != std::string::npos; }, 2s);
    Key("Escape");
    program_.Stop(SIGTERM);

    for (long a : answers) {
        EXPECT_TRUE(a >= 0 && a <= 100) << "an answer to a ping took " << a << " ms";
    }
    EXPECT_TRUE(told) << ProgramLog();
    EXPECT_EQ(ProgramLog(), "stemning: live tone stopped: sound server did not answer in time\n");
    EXPECT_TRUE(playsAgain);
}

// A server that freezes while the tone plays: the tone's standing position is noticed within
// about a second, with one line, and the tick goes off, so Ctrl+L plays again once it thaws.
TEST_F(ProgramLiveTone, AServerFrozenUnderTheToneIsNoticed) {
    testing::PrivateSoundServer server;
    testing::SinkRecorder recorder(server);
    ASSERT_TRUE(recorder.Started());
    ASSERT_NO_FATAL_FAILURE(StartWithLiveTone(server));
    std::this_thread::sleep_for(700ms);
    const auto frozenAt = std::chrono::steady_clock::now();
    server.Freeze();
    const bool told = testing::WaitFor([&] { return ProgramLog().find("live tone stopped") != std::string::npos; }, 3s);
    const auto noticed = std::chrono::steady_clock::now() - frozenAt;
    server.Resume();
    Key("ctrl+l");
    const bool playsAgain = testing::WaitFor(
        [&] { return server.Pactl("list sink-inputs").find("Lyt vedvarende til tonen") != std::string::npos; }, 2s);
    Key("Escape");
    program_.Stop(SIGTERM);

    ASSERT_TRUE(told) << ProgramLog();
    EXPECT_LT(noticed, 2500ms);
    EXPECT_EQ(ProgramLog(), "stemning: live tone stopped: sound server stopped playing\n");
    EXPECT_TRUE(playsAgain);
}

} // namespace
} // namespace stemning
