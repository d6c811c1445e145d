// The note over time beside the analysis: the recording's harmonics drawn across the note with
// the analysed stretch, read out as words, and another stretch picked by the mouse and by the
// keyboard, which the sliders and "Lyt til optagelsen" then follow.
#include "support/window_fixture.h"

#include "analysis_result_window.h"
#include "note_timeline.h"
#include "recording_analysis.h"
#include "slider.h"
#include "support/crafted_wave.h"
#include "support/processes.h"

#include <QSignalSpy>

#include <cmath>
#include <numbers>

namespace stemning {
namespace {

constexpr int Rate = 44100;

class NoteOverTimeInWindow : public testing::WindowTest {
protected:
    // A second of the fundamental with its octave, then a second of it with its twelfth.
    std::string TwoHalves() {
        std::vector<std::int16_t> samples(2 * Rate);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double x = 2 * std::numbers::pi * 220 * double(i) / Rate;
            const int upper = i < std::size_t(Rate) ? 2 : 3;
            samples[i] = std::int16_t(12000 * (std::sin(x) + 0.5 * std::sin(upper * x)));
        }
        const auto path = folder_.Path() / "to-halvdele.wav";
        testing::WriteCraftedWave(path, Rate, std::uint32_t(2 * samples.size()), samples);
        return path.string();
    }
    // Waits for the analysis the last action started; whether a recipe came of it.
    bool Analysed(const std::function<void()> &start) {
        QSignalSpy done(&form_->Analysis(), &ui::RecordingAnalysis::analysed);
        start();
        return (done.isEmpty() && !done.wait(20000)) ? false : done.front().front().toBool();
    }
    // The weight of harmonic `k` (from 1) as the sliders hold it, sine and cosine together.
    double Weight(int k) {
        const std::string sine = "sc" + std::to_string(k - 1) + "s", cosine = "sc" + std::to_string(k - 1) + "c";
        return std::hypot(Get<ui::Slider>(sine.c_str())->ShownValue(), Get<ui::Slider>(cosine.c_str())->ShownValue());
    }
    ui::NoteTimeline *Timeline() { return form_->Analysis().ResultWindow()->Timeline(); }
    int XAt(double seconds) {
        const int left = 34, right = Timeline()->width() - 4;
        return left + int(std::lround(seconds / 2.0 * (right - left)));
    }

    testing::TemporaryFolder folder_;
};

TEST_F(NoteOverTimeInWindow, ShowsTheStretchAndFollowsOneThatIsPickedByMouseOrKeyboard) {
    WaitForStartup();
    const QString path = QString::fromStdString(TwoHalves());
    ASSERT_TRUE(Analysed([&] { form_->Analysis().Analyse(path); }));
    ui::NoteTimeline *timeline = Timeline();
    ASSERT_TRUE(timeline->isVisible());
    const lesson::AnalysisNote found = *form_->CurrentSetup().analysis;
    EXPECT_DOUBLE_EQ(timeline->From(), found.fromSeconds);
    EXPECT_DOUBLE_EQ(timeline->To(), found.toSeconds);
    const QString description = timeline->accessibleDescription();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Deltonerne over tid: i starten er 1. og 2. deltone stærkest, i den stabile del ")))
        << description.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral(", og i slutningen 1. og 3."))) << description.toStdString();

    // Dragged across the second half: its recipe, and only it is played.
    ASSERT_TRUE(Analysed([&] {
        QTest::mousePress(timeline, Qt::LeftButton, {}, QPoint(XAt(1.3), 60));
        QTest::mouseMove(timeline, QPoint(XAt(1.55), 60));
        QTest::mouseRelease(timeline, Qt::LeftButton, {}, QPoint(XAt(1.8), 60));
    }));
    EXPECT_NEAR(timeline->From(), 1.3, 0.02);
    EXPECT_NEAR(timeline->To(), 1.8, 0.02);
    EXPECT_NEAR(Weight(3), 50, 2);
    EXPECT_NEAR(Weight(2), 0, 2);
    EXPECT_NEAR(form_->CurrentSetup().analysis->fromSeconds, timeline->From(), 1e-3);
    EXPECT_TRUE(form_->Analysis().Result().contains(QStringLiteral("fra 1,3"))) << form_->Analysis().Result().toStdString();
    form_->Analysis().PlayRecording();
    ASSERT_EQ(player_->images.size(), 1u);
    EXPECT_NEAR(double(player_->images.back().size() - 44) / 2 / Rate, 0.5, 0.03);
    EXPECT_TRUE(timeline->accessibleDescription().contains(QStringLiteral("i den stabile del 1. og 3.")));

    // From the keyboard, once the student has gone to the picture's window: Home takes it to
    // the note's start, with its own recipe.
    QWidget *beside = form_->Analysis().ResultWindow();
    beside->activateWindow();
    QApplication::setActiveWindow(beside);
    ASSERT_TRUE(QTest::qWaitForWindowActive(beside));
    timeline->setFocus();
    ASSERT_TRUE(timeline->hasFocus());
    ASSERT_TRUE(Analysed([&] { QTest::keyClick(timeline, Qt::Key_Home); }));
    EXPECT_NEAR(timeline->From(), 0, 0.02);
    EXPECT_NEAR(Weight(2), 50, 2);
    EXPECT_NEAR(Weight(3), 0, 2);
    const double length = timeline->To() - timeline->From();
    ASSERT_TRUE(Analysed([&] { QTest::keyClick(timeline, Qt::Key_Right, Qt::ShiftModifier); }));
    EXPECT_GT(timeline->To() - timeline->From(), length) << "Shift+Right makes it longer";
    EXPECT_TRUE(timeline->hasFocus()) << "the keyboard stays on the picture";
}

} // namespace
} // namespace stemning
