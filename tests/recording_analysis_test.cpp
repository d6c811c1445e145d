// "Analysér optagelse…" in the window: a recording's recipe taken into the sliders, told and
// shown beside the window, the recording played back as it was; and a file with no tone.
#include "harmonic_numbers.h"
#include "support/window_fixture.h"

#include "analysis_lesson.h"
#include "analysis_result_window.h"
#include "announcer.h"
#include "presets.h"
#include "recording_analysis.h"
#include "render_and_play.h"
#include "setup_file.h"
#include "slider.h"
#include "support/crafted_wave.h"
#include "support/processes.h"
#include "support/sound_server.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace stemning {
namespace {

using testing::WindowTest;

class RecordingInWindow : public WindowTest {
protected:
    // The sawtooth at 196 Hz as "Lyt til tonen alene" would play it, saved as a WAV file.
    std::string SawtoothRecording() {
        const HarmonicTable table = PresetTable(SawtoothPositions);
        const WaveImage image = BuildWaveImage(2500, 127, 196, Voicing{table, ModeTone});
        const auto path = folder_.Path() / "savtak.wav";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
        return path.string();
    }
    ui::RecordingAnalysis &Analysis() const { return form_->Analysis(); }
    // Waits for the analysis under way; whether the window took a recipe from it.
    bool AnalysisTaken() const {
        QSignalSpy done(&Analysis(), &ui::RecordingAnalysis::analysed);
        if (Analysis().Busy() && !done.wait(20000)) {
            ADD_FAILURE() << "the analysis did not end";
            return false;
        }
        return !done.isEmpty() && done.front().front().toBool();
    }
    bool Analysed(const std::string &path) const {
        QSignalSpy done(&Analysis(), &ui::RecordingAnalysis::analysed);
        if (!Analysis().Analyse(QString::fromStdString(path))) {
            return false;
        }
        return (done.isEmpty() && !done.wait(20000)) ? false : done.front().front().toBool();
    }
    // What the window says it found, with the stretch the lesson holds.
    QString Said(const QString &name) const {
        const lesson::AnalysisNote note = form_->CurrentSetup().analysis.value_or(lesson::AnalysisNote{});
        return name + QStringLiteral(": grundtone 196,0 Hz, 14 deltoner forklarer 100 %, fra %1 til %2 s")
                          .arg(QString::fromStdString(DecimalText(note.fromSeconds, 2)),
                               QString::fromStdString(DecimalText(note.toSeconds, 2)));
    }
    // What the window announced: at once, or, where the keyboard came back from a dialog,
    // after the screen reader has said where it is.
    QString Announced() const {
        auto *announcer = form_->findChild<ui::Announcer *>();
        (void)QTest::qWaitFor([&] { return !announcer->accessibleName().isEmpty(); }, 2000);
        return announcer->accessibleName();
    }

    testing::TemporaryFolder folder_;
};

TEST_F(RecordingInWindow, TakesTheRecipeIntoTheWindowAndTellsWhatItFound) {
    WaitForStartup();
    const std::string path = SawtoothRecording();
    Get("sc5c")->setFocus();
    Analysis().SetChooser([&] { return QString::fromStdString(path); });
    Analysis().Action()->trigger();
    ASSERT_TRUE(AnalysisTaken());
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    for (int k = 0; k < 14; ++k) {
        const std::string sine = "sc" + std::to_string(k) + "s", cosine = "sc" + std::to_string(k) + "c";
        EXPECT_NEAR(Get<ui::Slider>(sine.c_str())->ShownValue(), sawtooth.SineCoefficients[k], 2) << sine;
        EXPECT_NEAR(Get<ui::Slider>(cosine.c_str())->ShownValue(), 0, 2) << cosine;
    }
    EXPECT_EQ(Get<ui::Slider>("ScrollBar3")->ShownValue(), 196);
    const QString result = Said(QStringLiteral("savtak.wav"));
    const lesson::AnalysisNote note = *form_->CurrentSetup().analysis;
    EXPECT_GE(note.fromSeconds, 0.0);
    EXPECT_LE(note.toSeconds, 2.5);
    EXPECT_GE(note.toSeconds - note.fromSeconds, 0.2) << "a steady stretch of the steady tone";
    EXPECT_EQ(Analysis().Result(), result);
    EXPECT_EQ(Announced(), result);
    EXPECT_TRUE(Get("btnSpilTone")->hasFocus()) << "the new recipe is played from here";
    ASSERT_NE(Analysis().ResultWindow(), nullptr);
    EXPECT_TRUE(Analysis().ResultWindow()->isVisible());
    EXPECT_EQ(Analysis().ResultWindow()->findChild<QLabel *>(QStringLiteral("analyseResultat"))->text(), result);
    EXPECT_FALSE(Analysis().ResultWindow()->findChild<QProgressBar *>(QStringLiteral("analyseFremdrift"))->isVisible());
    EXPECT_TRUE(messages_.empty());

    // "Lyt til optagelsen": the recording as it was, 16-bit at its own rate.
    Analysis().ResultWindow()->findChild<QPushButton *>(QStringLiteral("btnLytTilOptagelsen"))->click();
    ASSERT_EQ(player_->images.size(), 1u);
    const WaveImage &played = player_->images.back();
    ASSERT_GE(played.size(), 44u);
    EXPECT_EQ(played[34], 16); // bits per sample
    EXPECT_EQ(played[24] | played[25] << 8, SampleRate);
    EXPECT_EQ(played.size(), 44u + 2u * std::size_t(SampleCount(2500)));
    EXPECT_EQ(player_->titles.back(), "Lyt til optagelsen");
}

TEST_F(RecordingInWindow, TheRecordingIsPlayedByItsKeyFromAControlOfTheWindow) {
    WaitForStartup();
    QAction *play = form_->findChild<QAction *>(QStringLiteral("actLytTilOptagelsen"));
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->isEnabled()) << "no recording yet";
    EXPECT_EQ(play->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    ASSERT_TRUE(Analysed(SawtoothRecording()));
    EXPECT_TRUE(play->isEnabled());
    // The key from a control of the window (the menu lists the entry: see the keyboard test).
    Get("sc5c")->setFocus();
    QTest::keyClick(Get("sc5c"), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(player_->images.size(), 1u);
    EXPECT_EQ(player_->titles.back(), "Lyt til optagelsen");
}

TEST_F(RecordingInWindow, TheResultIsSavedWithTheLessonAndShownWhenItIsOpenedAgain) {
    ASSERT_TRUE(Analysed(SawtoothRecording()));
    const lesson::Setup saved = form_->CurrentSetup();
    ASSERT_TRUE(saved.analysis.has_value());
    EXPECT_NEAR(saved.analysis->fundamentalHz, 196, 0.05);
    const auto lesson = folder_.Path() / "savtak.stemning";
    const std::string json = lesson::WriteSetup(saved);
    std::ofstream(lesson, std::ios::binary) << json;

    // Once a slider has moved, the recipe is the user's own, not what the analysis found.
    Get<ui::Slider>("sc1s")->SetShownValue(20);
    EXPECT_FALSE(form_->CurrentSetup().analysis.has_value());

    Analysis().ResultWindow()->hide();
    ASSERT_TRUE(form_->OpenSetupFile(QString::fromStdString(lesson.string())));
    EXPECT_TRUE(Analysis().ResultWindow()->isVisible());
    EXPECT_EQ(Analysis().Result(), Said(QStringLiteral("savtak")));
    EXPECT_FALSE(Analysis().ResultWindow()->findChild<QPushButton *>(QStringLiteral("btnLytTilOptagelsen"))->isEnabled())
        << "the lesson holds no recording to play";
    EXPECT_TRUE(form_->CurrentSetup().analysis.has_value());
}

TEST_F(RecordingInWindow, AFileWithNoToneIsSaidSoAndTheWindowStaysAsItWas) {
    const auto silence = folder_.Path() / "stille.wav";
    const HarmonicTable table = PresetTable(PureSinePositions);
    const WaveImage quiet = BuildWaveImage(1000, 0, 440, Voicing{table, ModeTone});
    std::ofstream(silence, std::ios::binary).write(reinterpret_cast<const char *>(quiet.data()), std::streamsize(quiet.size()));
    const auto text = folder_.Path() / "note.wav";
    std::ofstream(text) << "not a sound\n";
    EXPECT_FALSE(Analysed(silence.string()));
    EXPECT_FALSE(Analysed(text.string()));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], "Kunne ikke finde en stabil tone i " + silence.string() + ".");
    EXPECT_EQ(messages_[1], "Kunne ikke læse " + text.string() + ": formatet kendes ikke");
    EXPECT_EQ(Get<ui::Slider>("sc0s")->ShownValue(), 100);
    EXPECT_EQ(Get<ui::Slider>("ScrollBar3")->ShownValue(), 440);
    EXPECT_TRUE(Analysis().ResultWindow() == nullptr || !Analysis().ResultWindow()->isVisible());
}

// A header that claims 100 MHz over 256 MB of silence: read on its own thread at the
// working rate in bounded memory, while the window's event loop keeps running (and so keeps
// answering the desktop), and Escape stops the next such reading at once.
TEST_F(RecordingInWindow, ACraftedHeaderIsReadBesideTheWindowInBoundedMemoryAndEscapeStopsIt) {
    WaitForStartup();
    const auto crafted = folder_.Path() / "krafted.wav";
    testing::WriteCraftedWave(crafted, 100'000'000, 1U << 28, {});
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    long largest = 0;
    const long before = testing::ResidentBytes();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        largest = std::max(largest, testing::ResidentBytes());
    });
    clock.start();
    tick.start(20);
    ASSERT_TRUE(Analysis().Analyse(QString::fromStdString(crafted.string())));
    EXPECT_TRUE(Analysis().ResultWindow()->findChild<QProgressBar *>(QStringLiteral("analyseFremdrift"))->isVisible());
    EXPECT_FALSE(AnalysisTaken());
    const qint64 took = clock.elapsed();
    tick.stop();
    EXPECT_LT(longestGap, 200) << "the window's event loop waited; the analysis took " << took << " ms";
    EXPECT_LT(largest - before, 300L << 20) << "MB: " << (largest - before) / (1 << 20);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Kunne ikke finde en stabil tone i " + crafted.string() + ".");
    EXPECT_LT(testing::ResidentBytes() - before, 50L << 20) << "the memory goes back down";

    clock.restart();
    ASSERT_TRUE(Analysis().Analyse(QString::fromStdString(crafted.string())));
    QTest::qWait(50);
    QTest::keyClick(QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : form_.get(), Qt::Key_Escape);
    EXPECT_FALSE(AnalysisTaken());
    EXPECT_LT(clock.elapsed(), std::max<qint64>(500, took / 2)) << "Escape stops it";
    EXPECT_EQ(messages_.size(), 1u) << "a cancelled analysis is no fault";
    EXPECT_FALSE(Analysis().ResultWindow()->isVisible());
    EXPECT_EQ(Get<ui::Slider>("ScrollBar3")->ShownValue(), 440);
}

// "Optag en tone…" with a private PulseAudio whose default source is its null sink's monitor.
class RecordingFromInput : public RecordingInWindow {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown. The server must
    // be up before its default source can be set.
    void SetUp() override {
        RecordingInWindow::SetUp();
        ASSERT_TRUE(server_.Started()) << server_.Log();
        server_.Pactl("set-default-source null.monitor");
        server_.UseInThisProcess();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so this value stays in force for the tests
        // that follow. server_ itself is still alive here and goes with the fixture.
        setenv("PULSE_SERVER", "unix:/nonexistent", 1); // no server autospawned after the test
        RecordingInWindow::TearDown();
    }
    testing::PrivateSoundServer server_;
};

TEST_F(RecordingFromInput, RecordsThreeSecondsOfWhatTheInputHearsIntoTheWindow) {
    const std::string path = SawtoothRecording();
    testing::ChildProcess player({"paplay", "--server=" + server_.Address(), path}, {});
    QTest::qWait(400);
    Analysis().RecordAction()->trigger(); // returns once the three seconds are recorded
    EXPECT_TRUE(AnalysisTaken());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(Get<ui::Slider>("ScrollBar3")->ShownValue(), 196);
    EXPECT_TRUE(Analysis().Result().startsWith(QStringLiteral("Optagelse: grundtone 19"))) << Analysis().Result().toStdString();
    // Once the window is active again after the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Get("btnSpilTone")->hasFocus(); }, 2000));
}

TEST_F(RecordingFromInput, TheLevelMeterShowsAQuietNoteInDecibels) {
    // A quiet sawtooth, as a trumpet far from the microphone: volume 3 of 127.
    const HarmonicTable table = PresetTable(SawtoothPositions);
    const WaveImage image = BuildWaveImage(3000, 3, 196, Voicing{table, ModeTone});
    const auto path = folder_.Path() / "stille-savtak.wav";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
    double squares = 0;
    const std::size_t samples = image.size() - 44;
    for (std::size_t i = 44; i < image.size(); ++i) {
        const double v = (image[i] - 128) / 128.0;
        squares += v * v;
    }
    const double rms = std::sqrt(squares / static_cast<double>(samples));
    testing::ChildProcess player({"paplay", "--server=" + server_.Address(), path.string()}, {});
    QTest::qWait(400);
    // The meter as it stands every 150 ms while the note plays; the loudest is compared.
    int shown = -1;
    std::string seen;
    for (int at = 300; at <= 2700; at += 150) {
        QTimer::singleShot(at, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (auto *meter = dialog ? dialog->findChild<QProgressBar *>(QStringLiteral("niveau")) : nullptr) {
                shown = std::max(shown, meter->value());
                seen += std::to_string(meter->value()) + " ";
            }
        });
    }
    Analysis().RecordAction()->trigger();
    AnalysisTaken();
    // The meter's value is the level in dB along -60 .. 0 dBFS; a linear one showed 3 %.
    const double expected = 100 * (20 * std::log10(rms) + 60) / 60;
    EXPECT_GT(expected, 25);
    EXPECT_NEAR(shown, expected, 6) << "RMS " << rms << " seen " << seen;
}

TEST_F(RecordingFromInput, EscapeCancelsTheRecordingAndNoServerIsSaidSo) {
    QTimer::singleShot(300, [] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    QElapsedTimer clock;
    clock.start();
    Analysis().RecordAction()->trigger();
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Get<ui::Slider>("sc0s")->ShownValue(), 100);

    setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    Analysis().RecordAction()->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    // In the window's Danish, not the sound server's English.
    EXPECT_EQ(messages_[0], "Kunne ikke optage en tone: lydserveren: forbindelsen blev afvist");
    EXPECT_EQ(Get<ui::Slider>("ScrollBar3")->ShownValue(), 440);
}

} // namespace
} // namespace stemning
