// The window's live tone on a real sound server, recorded from the sink: a play button
// pressed while it plays is heard byte for byte and alone, and the live tone comes back after it.
#include "main_window.h"
#include "setup_sound.h"
#include "sound_export.h"
#include "support/server_fixture.h"
#include "support/sound_measures.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using testing::LargestStep;

constexpr std::uint8_t Silence = 128;

bool Sounding(std::span<const std::uint8_t> samples) {
    return std::count_if(samples.begin(), samples.end(), [](std::uint8_t s) { return s != Silence; }) >
           static_cast<std::ptrdiff_t>(samples.size() / 2);
}

using LiveToneInWindow = testing::OnEachServer;

TEST_P(LiveToneInWindow, APlayButtonInBetweenIsHeardByteForByteAndAlone) {
    testing::SinkRecorder recorder(*server_);
    ASSERT_TRUE(recorder.Started());

    ui::Module() = ui::MainState{};
    ui::TForm1 form; // its own player and live tone, through the server
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.findChild<QPushButton *>("btnSavtak"), Qt::LeftButton);
    form.findChild<QScrollBar *>("ScrollBar2")->setValue(10); // half a second
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(form.LiveToneOn());
    QTest::qWait(700);
    // The just triad: unlike the tone alone, it cannot be mistaken for the live tone itself.
    const WaveImage image = exporting::SoundImage(ui::SoundOf(form.CurrentSetup(), ModePure));
    QTest::mouseClick(form.findChild<QPushButton *>("btnSpilRenTreklang"), Qt::LeftButton);
    EXPECT_TRUE(form.LiveToneOn());
    QTest::qWait(700);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.LiveToneOn());
    std::this_thread::sleep_for(200ms);
    const auto recorded = recorder.Finish();

    const std::vector<std::uint8_t> played(image.begin() + 46, image.end());
    const auto at = testing::FindRecording(recorded, played, SampleRate / 50);
    ASSERT_TRUE(at) << "the button's sound is not in the recording byte for byte";
    const std::size_t end = *at + played.size() - SampleRate / 50;
    ASSERT_GT(*at, SampleRate / 2u);
    ASSERT_LT(end + SampleRate / 2, recorded.size());
    EXPECT_TRUE(Sounding(std::span(recorded).subspan(*at - SampleRate / 2, SampleRate / 4))) << "live tone before";
    EXPECT_TRUE(Sounding(std::span(recorded).subspan(end + SampleRate / 4, SampleRate / 4))) << "live tone after";
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), 0x00), 0);
    EXPECT_LE(LargestStep(recorded), LargestStep(played) + 1) << "a click somewhere in the recording";
    EXPECT_EQ(recorded.back(), Silence);
}

INSTANTIATE_TEST_SUITE_P(Servers, LiveToneInWindow, testing::EachServer(), testing::ServerOfTest);

} // namespace
} // namespace stemning
