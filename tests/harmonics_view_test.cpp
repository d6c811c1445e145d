// The harmonics view beside the window: each harmonic's curve and numbers, picked out while
// its slider is worked, silenced or kept alone in every sound the window makes, the triads'
// beating partials, the phases mixed and unmixed, and the picture saved for a worksheet.
#include "support/window_fixture.h"

#include "contrast.h"
#include "curve_pixels.h"
#include "harmonic_rows_list.h"
#include "harmonics_view.h"
#include "presets.h"
#include "slider.h"
#include "sound_recipe.h"
#include "support/capturing_live_tone.h"
#include "support/processes.h"
#include "support/tables.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <fstream>

namespace stemning {
namespace {

class HarmonicsViewInWindow : public testing::WindowTest {
protected:
    ui::HarmonicsView &View() { return form_->Harmonics(); }
    ui::HarmonicRowsList &Rows() { return *View().Rows(); }
    void OpenWithKeys() {
        QTest::keyClick(form_.get(), Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return View().isVisible(); }, 2000));
    }
    QString Spoken(int row) { return Rows().item(row)->data(Qt::AccessibleTextRole).toString(); }
    int RowOf(int number) {
        for (int r = 0; r < Rows().count(); ++r) {
            if (Rows().item(r)->data(Qt::UserRole).toInt() == number - 1) {
                return r;
            }
        }
        return -1;
    }
    // The sound "Lyt til tonen alene" plays now.
    WaveImage PlayedTone() {
        Get<QPushButton>("btnSpilTone")->click();
        return player_->images.back();
    }
    static WaveImage ToneOf(ControlValues values) { return SoundImage(SoundOf(values, ModeTone)); }
    static ControlValues Sawtooth() {
        ControlValues values;
        for (int k = 0; k < HarmonicCount; ++k) {
            values.sine[k] = -SawtoothPositions[k];
        }
        return values;
    }
};

TEST_F(HarmonicsViewInWindow, OpensBesideTheWindowWithARowForEveryHarmonicAndTheSum) {
    WaitForStartup();
    Get<QPushButton>("btnSavtak")->click();
    OpenWithKeys();
    EXPECT_TRUE(form_->screen()->availableGeometry().contains(View().frameGeometry()));
    ASSERT_EQ(Rows().count(), 15);
    EXPECT_EQ(Spoken(2), "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB");
    EXPECT_EQ(Spoken(6), "7. deltone: 3080 Hz, g fire, minus 31 cent, minus 17,1 dB");
    EXPECT_TRUE(Spoken(14).startsWith("Summen"));
    EXPECT_EQ(View().focusWidget(), &Rows());

    // It follows the sliders: a harmonic at zero has no row; the frequency moves every number.
    Get<ui::Slider>("sc2s")->SetShownValue(0);
    EXPECT_EQ(Rows().count(), 14);
    EXPECT_EQ(RowOf(3), -1);
    Get<ui::Slider>("ScrollBar3")->setValue(220);
    EXPECT_EQ(Spoken(0), "1. deltone: 220 Hz, lille a, 0 cent, 0,0 dB");

    // The tempered triad's fifth beats against the root; the just one's partials meet.
    auto *tempered = View().findChild<QListWidget *>("lstTempereretSvaevninger");
    auto *just = View().findChild<QListWidget *>("lstRenSvaevninger");
    ASSERT_GT(tempered->count(), 0);
    EXPECT_EQ(tempered->item(0)->text(), "1,49 Hz: kvint 4. (1318,5 Hz) og grundtone 6. (1320 Hz)");
    EXPECT_EQ(tempered->item(0)->data(Qt::AccessibleTextRole).toString(),
              "kvint, 4. deltone, 1318,5 Hz, og grundtone, 6. deltone, 1320 Hz: svæver 1,49 gange i sekundet");
    for (int i = 0; i < just->count(); ++i) {
        EXPECT_TRUE(just->item(i)->text().startsWith("0,00 Hz: ")) << just->item(i)->text().toStdString();
    }
}

TEST_F(HarmonicsViewInWindow, PicksOutTheHarmonicWhoseSliderHasTheKeyboardOrThePointer) {
    WaitForStartup();
    Get<QPushButton>("btnSavtak")->click();
    OpenWithKeys();
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    Get<ui::Slider>("sc4c")->setFocus();
    EXPECT_EQ(Rows().Picture().picked, 4);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Get<ui::Slider>("sc6s"), &enter);
    EXPECT_EQ(Rows().Picture().picked, 6);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Get<ui::Slider>("sc6s"), &leave);
    EXPECT_EQ(Rows().Picture().picked, 4);
}

// Every curve lies exactly where its definition puts it: the harmonic's sine and cosine terms
// over the sum of the amplitudes, 70 pixels for 1, across 330 pixels for two periods.
TEST_F(HarmonicsViewInWindow, DrawsEachHarmonicsCurveAtThePlotsScale) {
    WaitForStartup();
    ui::HarmonicsPicture picture =
        ui::PictureOf(testing::MakeTable({80, 0, -40}, {0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 100}), 440, {}, -1);
    const QImage image = ui::RenderPicture(picture, false, Rows().palette(), Rows().font());
    for (int n = 1; n <= HarmonicCount; ++n) { // every colour stands out from the white behind it
        EXPECT_GE(ui::ContrastRatio(ui::HarmonicColour(n, false, Rows().palette()), Rows().palette().color(QPalette::Base)), 3.0) << n;
    }
    const int textHeight = QFontMetrics(Rows().font()).height();
    int top = textHeight + 12;
    for (int r = 0; r < int(picture.rows.size()); ++r) {
        const int height = ui::RowHeight(picture, r, textHeight);
        const int k = picture.rows[r].number - 1;
        const QColor colour = ui::HarmonicColour(k + 1, false, Rows().palette());
        int onCurve = 0;
        for (int i = 0; i < PlotPointCount; ++i) {
            const QPoint p = ui::CurvePoint(i, HarmonicPartValue(picture.table, k, PlotPhase(i)), top + height / 2);
            onCurve += image.pixelColor(p) == colour;
            ASSERT_GE(p.y(), top) << "row " << r;
            ASSERT_LT(p.y(), top + height) << "row " << r;
        }
        EXPECT_EQ(onCurve, PlotPointCount) << "row " << r;
        top += height;
    }

    // Beside the window on a narrow screen: 250 pixels for two periods, still 70 for 1, the
    // numbers under each curve.
    picture.curveWidth = 250;
    picture.textBelow = true;
    QImage narrow(ui::RowWidth(picture), 400, QImage::Format_RGB32);
    QPainter painter(&narrow);
    painter.setFont(Rows().font());
    for (int r = 0; r < 2; ++r) {
        const int height = ui::RowHeight(picture, r, textHeight), curve = height - textHeight - 2;
        const int rowTop = r == 0 ? 0 : ui::RowHeight(picture, 0, textHeight);
        ui::PaintRow(painter, QRect(0, rowTop, narrow.width(), height), picture, r, false, false, Rows().palette());
        const int k = picture.rows[r].number - 1;
        int onCurve = 0;
        for (int i = 0; i < PlotPointCount; ++i) {
            const QPoint p = ui::CurvePoint(i, HarmonicPartValue(picture.table, k, PlotPhase(i)), rowTop + curve / 2, 250);
            onCurve += narrow.pixelColor(p) == ui::HarmonicColour(k + 1, false, Rows().palette());
        }
        EXPECT_EQ(onCurve, PlotPointCount) << "narrow row " << r;
    }
}

// "Høj kontrast" reaches the view: every curve black and two pixels wide on white, every text
// at 7:1 or more.
TEST_F(HarmonicsViewInWindow, TakesHighContrastWithTheWindow) {
    WaitForStartup();
    Get<QPushButton>("btnFirkant")->click();
    OpenWithKeys();
    form_->findChild<QAction *>("actHojKontrast")->trigger();
    ASSERT_TRUE(ui::HighContrast());
    const QImage image = View().Picture();
    const QPalette palette = Rows().palette();
    EXPECT_GE(ui::ContrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)), 7.0);
    ui::HarmonicsPicture picture = Rows().Picture();
    picture.curveWidth = ui::CurveWidth; // the saved picture has every number beside its curve
    picture.textBelow = false;
    const int textHeight = QFontMetrics(Rows().font()).height();
    const int top = textHeight + 12, height = ui::RowHeight(picture, 0, textHeight);
    int black = 0, thick = 0;
    for (int i = 0; i < PlotPointCount; ++i) {
        const QPoint p = ui::CurvePoint(i, HarmonicPartValue(picture.table, 0, PlotPhase(i)), top + height / 2);
        black += image.pixelColor(p) == palette.color(QPalette::Text);
        thick += image.pixelColor(p + QPoint(0, 1)) == palette.color(QPalette::Text) ||
                 image.pixelColor(p - QPoint(0, 1)) == palette.color(QPalette::Text);
    }
    EXPECT_EQ(black, PlotPointCount);
    EXPECT_EQ(thick, PlotPointCount);
    form_->findChild<QAction *>("actHojKontrast")->trigger();
    EXPECT_FALSE(ui::HighContrast());
}

TEST_F(HarmonicsViewInWindow, ASilencedOrSoloedHarmonicLeavesEverySoundTheWindowMakes) {
    WaitForStartup();
    auto log = std::make_shared<std::vector<std::string>>();
    testing::CapturingLiveTone *live = nullptr;
    form_->SetLiveToneMaker([&] {
        auto tone = std::make_unique<testing::CapturingLiveTone>(log);
        live = tone.get();
        return tone;
    });
    Get<QPushButton>("btnSavtak")->click();
    OpenWithKeys();
    form_->SetLiveToneOn(true);
    ASSERT_NE(live, nullptr);

    // S on the third row keeps it alone: the tone, the live tone and a saved sound are those
    // of a setup that holds only the third harmonic, and the sliders are as they were.
    Rows().setCurrentRow(2);
    QTest::keyClick(&Rows(), Qt::Key_S);
    ControlValues alone;
    alone.sine = {};
    alone.sine[2] = 33;
    EXPECT_EQ(PlayedTone(), ToneOf(alone));
    QTest::qWait(20);
    EXPECT_EQ(live->Latest().table.Amplitudes, SoundOf(alone, ModeTone).table.Amplitudes);
    EXPECT_EQ(Get<ui::Slider>("sc0s")->ShownValue(), 100);
    EXPECT_EQ(View().findChild<QLabel *>("lblHoeres")->text(), "Kun 3. deltone høres; de andre er stumme.");
    testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.Path() / "solo.wav").string());
    form_->SetSaveFileChooser([&](const QString &, const QString &, const QString &) { return path; });
    form_->findChild<QAction *>("actGemTone")->trigger();
    std::ifstream saved(path.toStdString(), std::ios::binary);
    EXPECT_EQ(WaveImage(std::istreambuf_iterator<char>(saved), {}), ToneOf(alone));

    // M on the first row instead: the sawtooth without its fundamental.
    QTest::keyClick(&Rows(), Qt::Key_S); // solo off again
    Rows().setCurrentRow(0);
    QTest::keyClick(&Rows(), Qt::Key_M);
    ControlValues without = Sawtooth();
    without.sine[0] = 0;
    EXPECT_EQ(PlayedTone(), ToneOf(without));
    EXPECT_TRUE(Spoken(0).endsWith(", stum"));
    EXPECT_EQ(View().findChild<QLabel *>("lblHoeres")->text(), "Stum: 1. deltone. De andre høres.");
    // The lesson keeps every weight.
    EXPECT_EQ(form_->CurrentSetup().sine[0], 100);

    // Escape in the window lets every harmonic sound again; so does closing the view.
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    EXPECT_EQ(form_->CurrentListening(), Listening{});
    EXPECT_EQ(PlayedTone(), ToneOf(Sawtooth()));
    form_->SetListening(SoloToggled({}, 4));
    View().activateWindow();
    QApplication::setActiveWindow(&View());
    QTest::keyClick(&Rows(), Qt::Key_Escape);
    EXPECT_FALSE(View().isVisible()) << "Escape in the view closes it";
    EXPECT_EQ(form_->CurrentListening(), Listening{});
    EXPECT_EQ(PlayedTone(), ToneOf(Sawtooth()));
}

TEST_F(HarmonicsViewInWindow, MixingThePhasesKeepsTheAmplitudesAndIsUndoneInOneStep) {
    WaitForStartup();
    Get<QPushButton>("btnSavtak")->click();
    OpenWithKeys();
    const lesson::Setup before = form_->CurrentSetup();
    QStringList amplitudes;
    for (int k = 0; k < HarmonicCount; ++k) {
        amplitudes << Get<QLabel>(("lb" + std::to_string(k)).c_str())->text();
    }
    View().findChild<QPushButton *>("btnBlandFaserne")->click();
    const lesson::Setup mixed = form_->CurrentSetup();
    EXPECT_NE(mixed.cosine, before.cosine);
    for (int k = 0; k < HarmonicCount; ++k) {
        EXPECT_EQ(Get<QLabel>(("lb" + std::to_string(k)).c_str())->text(), amplitudes[k]) << k;
    }
    auto *undo = View().findChild<QPushButton *>("btnFortrydBlanding");
    ASSERT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_EQ(form_->CurrentSetup().sine, before.sine);
    EXPECT_EQ(form_->CurrentSetup().cosine, before.cosine);
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(HarmonicsViewInWindow, SavesItsPictureForAWorksheet) {
    WaitForStartup();
    Get<QPushButton>("btnFirkant")->click();
    OpenWithKeys();
    testing::TemporaryFolder folder;
    QString suggested;
    const QString path = QString::fromStdString((folder.Path() / "deltoner.png").string());
    form_->SetSaveFileChooser([&](const QString &, const QString &name, const QString &) {
        suggested = QFileInfo(name).fileName();
        return path;
    });
    View().findChild<QPushButton *>("btnGemDeltoner")->click();
    EXPECT_EQ(suggested, "firkant-deltoner.png");
    QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), View().Picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(View().focusWidget(), &Rows()) << "the keyboard comes back to the view";
}

} // namespace
} // namespace stemning
