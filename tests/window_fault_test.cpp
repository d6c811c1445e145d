// The window with its real sound player when the sound server is missing or slow, and with
// its real message box.
#include "main_window.h"
#include "render_and_play.h"
#include "support/capturing_player.h"
#include "support/sound_server.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace stemning {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(WindowFaults, PlayingWithoutAServerReturnsAndTheWindowGoesOn) {
    // The state is global and outlives each window, so it is put back before the form is built;
    // otherwise the test would start with what an earlier one left behind.
    ui::Module() = ui::MainState{};
    testing::TemporaryFolder folder;
    // Points the PulseAudio client at a socket path in a fresh folder where nothing listens, so
    // the connection fails.
    setenv("PULSE_SERVER", ("unix:" + (folder.Path() / "none").string()).c_str(), 1);
    ui::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto start = Clock::now();
    QTest::mouseClick(form.findChild<QPushButton *>("btnSpilRenTreklang"), Qt::LeftButton);
    // The untouched length is 2.5 seconds, so returning within one second shows that the call did
    // not wait for the sound's duration.
    EXPECT_LT(Clock::now() - start, 1s);
    form.findChild<QScrollBar *>("sc4s")->setValue(-30);
    EXPECT_EQ(form.findChild<QLabel *>("lb4s")->text(), "30");
    EXPECT_EQ(form.findChild<QLabel *>("lb4")->text(), "30");
}

TEST(WindowFaults, ClosingTheWindowWhileASoundPlaysEndsTheProgramAfterIt) {
    ui::Module() = ui::MainState{};
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    server.UseInThisProcess();
    testing::SinkRecorder listener(server);
    ASSERT_TRUE(listener.Started());
    // The form must be on the heap: with WA_DeleteOnClose, Qt deletes it when it closes.
    auto *form = new ui::TForm1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->findChild<QScrollBar *>("ScrollBar2")->setValue(20); // one second
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    Clock::time_point playStart, playEnd;
    // Fires once exec() runs, so the click happens inside the event loop. The click returns only
    // when the sound is over, which makes playEnd the end of the sound.
    QTimer::singleShot(0, form, [&] {
        playStart = Clock::now();
        form->findChild<QPushButton *>("btnSpilTone")->click();
        playEnd = Clock::now();
    });
    // The user closes the window while the sound plays: the request waits in the queue.
    std::thread user([form] {
        std::this_thread::sleep_for(400ms);
        // Widgets may be touched only from the main thread, so the close is posted to the form's
        // event queue. At 400 ms it falls inside the one-second sound and is handled afterwards.
        QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
    });
    QTimer guard;
    guard.setSingleShot(true);
    // Ends a loop that would otherwise hang. The exit code 2 sets this apart from the normal end
    // with 0, so the check of `result` fails.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(5000);
    const int result = QApplication::exec();
    const auto ended = Clock::now();
    // A std::thread that is still joinable when destroyed terminates the program.
    user.join();
    EXPECT_EQ(result, 0) << "the event loop did not end by itself";
    EXPECT_GE(playEnd - playStart, 1000ms); // the sound played to its end
    EXPECT_LT(playEnd - playStart, 1300ms);
    EXPECT_LT(ended - playEnd, 500ms);
}

// Takes as long as a sound would, and notes when it has ended.
class SleepingPlayer : public SoundPlayer {
public:
    explicit SleepingPlayer(std::chrono::milliseconds length) : length_(length) {}
    void Play(std::span<const std::uint8_t>, std::string_view) override {
        // Blocks the calling thread, so that thread handles no timer until Play returns.
        std::this_thread::sleep_for(length_);
        ended = Clock::now();
    }
    std::atomic<Clock::time_point> ended{};

private:
    std::chrono::milliseconds length_;
};

TEST(WindowDuringASound, ATimerTickInsideTheSoundIsHandledRightAfterIt) {
    ui::Module() = ui::MainState{};
    auto player = std::make_unique<SleepingPlayer>(800ms);
    // The form takes over the player, so a plain pointer is kept for reading `ended`. It is valid
    // only as long as the form lives.
    SleepingPlayer *sound = player.get();
    ui::TForm1 form(std::move(player));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Startup must be over before the clicks are recorded, or its own start curve could be counted
    // too.
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::Module().StartupTicks >= 2; }, 2000));
    std::vector<Clock::time_point> startCurves;
    QObject::connect(form.findChild<QPushButton *>("btnTegnStartKurve"), &QPushButton::clicked,
                     [&] { startCurves.push_back(Clock::now()); });
    // Reset with nothing to move leaves the start curve to the next tick of Timer1, which
    // falls inside the sound.
    form.findChild<QPushButton *>("btnReset")->click();
    form.findChild<QPushButton *>("btnSpilTone")->click();
    // No event loop runs between the click and this check, so the late tick must have been handled
    // before click() returned. The next lines place it after the end of the sound, by less than
    // 100 ms.
    ASSERT_EQ(startCurves.size(), 1u);
    EXPECT_GE(startCurves[0], sound->ended.load());
    EXPECT_LT(startCurves[0] - sound->ended.load(), 100ms);
    QTest::qWait(600);
    EXPECT_EQ(startCurves.size(), 1u);
}

TEST(WindowFaults, TooHighAFrequencyShowsThePlainMessageAndPlaysNothing) {
    ui::Module() = ui::MainState{};
    ui::TForm1 form(std::make_unique<testing::CapturingPlayer>());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QString shown, title;
    // The timer is set before the message appears, because the message box blocks the call that
    // shows it. The lambda runs in the box's own event loop, notes its texts and accepts it, which
    // lets the call return.
    QTimer::singleShot(100, &form, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            title = box->windowTitle();
            box->accept();
        }
    });
    // RenderAndPlay is called directly with this player; the form only lends its message box. The
    // form's own player takes no part in the check.
    testing::CapturingPlayer player;
    const HarmonicTable table = StartupHarmonicTable();
    // 7000 Hz lies above 5512.5 Hz, half the sample rate, which is the limit for a tone sampled at
    // 11025 Hz.
    RenderAndPlay(2500, 60, 7000, Voicing{table, ModeTone}, player,
                  [&](const std::string &text) { form.ShowPlainMessage(text); });
    EXPECT_EQ(shown, "Sample rate of 11025 is too Low to play a tone of 7000Hz");
    EXPECT_TRUE(player.images.empty());
}

} // namespace
} // namespace stemning
