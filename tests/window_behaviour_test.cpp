/*
 * Works the main window with clicks, keys and drags and checks what it shows, where the focus goes
 * and what reaches the player. Widgets are found by their object names, and redraws are counted as
 * clicks of a hidden button. Played sounds are caught as images in player_ and compared byte for
 * byte with what BuildWaveImage makes from the expected settings. Several tests also read the
 * state in ui::Module(), which the window and the renderer's inputs share.
 */
#include "render_and_play.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace stemning {
namespace {

using testing::WindowTest;

// Waits until the window's startup is over before each test, and reads groups of labels as lists.
// The label names stand in the order of the harmonics, so entry k of every list belongs to entry k
// of the harmonic table.
class Behaviour : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WaitForStartup();
    }

    // Each run of the plot's redraw is a click of its hidden button.
    std::unique_ptr<QSignalSpy> RedrawSpy() {
        // The spy counts from the moment it is made. Create it after the steps whose redraws
        // should not count.
        return std::make_unique<QSignalSpy>(Get<QPushButton>("btnOpdaterWaveGraf"), &QPushButton::clicked);
    }

    std::vector<QString> Readouts(const std::vector<const char *> &names) {
        std::vector<QString> texts;
        for (const char *name : names) {
            texts.push_back(Get<QLabel>(name)->text());
        }
        return texts;
    }

    // The mixed upper and lower case is part of the names: findChild matches object names exactly,
    // so "LB11S" and "lb10s" must stay as they are.
    const std::vector<const char *> SineReadouts = {"lb0s", "lb1s", "lb2s", "lb3s", "lb4s", "lb5s", "lb6s",
                                                    "lb7s", "lb8s", "lb9s", "lb10s", "LB11S", "LB12S", "LB13S"};
    const std::vector<const char *> CosineReadouts = {"lb0c", "lb1c", "lb2c", "lb3c", "lb4c", "lb5c", "lb6c",
                                                      "lb7c", "lb8c", "lb9c", "lb10c", "LB11C", "lb12c", "lb13c"};
    const std::vector<const char *> AmplitudeReadouts = {"lb0", "lb1", "lb2",  "lb3",  "lb4",  "lb5",  "lb6",
                                                         "lb7", "lb8", "lb9", "lb10", "lb11", "lb12", "lb13"};
};

// Lets expected readouts be written as numbers and compared with label texts, negative ones
// included: -11 becomes "-11".
std::vector<QString> Texts(std::initializer_list<int> values) {
    std::vector<QString> texts;
    for (int v : values) {
        texts.push_back(QString::number(v));
    }
    return texts;
}

TEST_F(Behaviour, PresetsLoadTheirRecipes) {
    struct Case {
        const char *button;
        std::vector<QString> sine, amplitude;
    };
    // The sawtooth weights are 100 / n for n = 1 to 14, in whole numbers: 100 / 3 gives 33 and 100
    // / 6 gives 17. The square wave keeps only the odd n. The triangle wave has 100 / n² at the
    // odd n with alternating sign, so n = 3 gives -11. With all cosine weights at 0 the amplitude
    // is the sine weight without its sign.
    const Case cases[] = {
        {"btnSavtak", Texts({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7}),
         Texts({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7})},
        {"btnFirkant", Texts({100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9, 0, 8, 0}),
         Texts({100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9, 0, 8, 0})},
        {"btnTrekant", Texts({100, 0, -11, 0, 4, 0, -2, 0, 1, 0, -1, 0, 1, 0}),
         Texts({100, 0, 11, 0, 4, 0, 2, 0, 1, 0, 1, 0, 1, 0})},
        {"Button2", Texts({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         Texts({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
    Get<QScrollBar>("sc5c")->setValue(30); // a cosine weight the presets must clear
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Puts the focus elsewhere first, so the check below shows that the preset itself moved it
        // to the play button.
        Get<QScrollBar>("ScrollBar3")->setFocus();
        QTest::mouseClick(Get(c.button), Qt::LeftButton);
        EXPECT_EQ(Readouts(SineReadouts), c.sine);
        EXPECT_EQ(Readouts(CosineReadouts), Texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Readouts(AmplitudeReadouts), c.amplitude);
        EXPECT_EQ(QApplication::focusWidget(), Get("btnSpilTone"));
        // The table holds the weights with the sign of the readouts, which is the opposite of the
        // scroll bar's position.
        for (int k = 0; k < 14; ++k) {
            EXPECT_EQ(ui::Module().harmonicTable.SineCoefficients[k], c.sine[k].toInt());
        }
    }
}

// The first click moves the sliders before the spy exists. The second finds them all in place, so
// only the redraw that ends every preset is left to count.
TEST_F(Behaviour, PresetAlreadyInPlaceRedrawsOnce) {
    QTest::mouseClick(Get("btnSavtak"), Qt::LeftButton);
    auto redraws = RedrawSpy();
    QTest::mouseClick(Get("btnSavtak"), Qt::LeftButton);
    EXPECT_EQ(redraws->count(), 1);
}

TEST_F(Behaviour, EachChangedSliderRedrawsAsThePresetMovesIt) {
    auto redraws = RedrawSpy();
    // From the pure sine the first weight is already 100 and the even harmonics stay at 0, so
    // neither causes a redraw.
    QTest::mouseClick(Get("btnFirkant"), Qt::LeftButton);
    // Six sine sliders move (k = 2, 4, ..., 12), then the final redraw.
    EXPECT_EQ(redraws->count(), 7);
}

// A harmonic's scroll bar has its minimum at the top, so a key that goes down raises the position
// and lowers the weight shown. Every key in the table really changes the position; that is why the
// redraws can be compared with the number of keys.
TEST_F(Behaviour, KeysMoveASliderThatKeepsTheFocus) {
    struct Case {
        const char *slider;
        int start;
        std::vector<Qt::Key> keys;
        int value; // the position after the keys
    };
    const Case cases[] = {
        {"sc3s", 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 3}, // down the slider: the weight falls
        {"sc3s", 0, {Qt::Key_Up, Qt::Key_Up}, -2},
        {"sc12c", 0, {Qt::Key_PageDown, Qt::Key_PageDown}, 2},     // a page is one step
        {"sc12c", 5, {Qt::Key_PageUp}, 4},
        {"sc0s", -100, {Qt::Key_End}, 100},
        {"sc7c", 30, {Qt::Key_Home}, -100},
        // The horizontal sliders: Right and Up raise the value, Left and Down lower it.
        {"ScrollBar1", 60, {Qt::Key_Right, Qt::Key_Right}, 62},
        {"ScrollBar1", 60, {Qt::Key_Up}, 61},
        {"ScrollBar2", 50, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, 47},
        {"ScrollBar3", 440, {Qt::Key_Down}, 439},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slider);
        auto *slider = Get<QScrollBar>(c.slider);
        slider->setValue(c.start);
        slider->setFocus();
        // Made after setValue, so the move to the start position is not counted.
        auto redraws = RedrawSpy();
        for (Qt::Key key : c.keys) {
            // Each key goes to whatever has the focus at that moment. Were the focus lost after
            // the first key, the later ones would miss the slider and the final value would be
            // wrong.
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(slider->value(), c.value);
        EXPECT_EQ(QApplication::focusWidget(), slider);
        // Harmonic sliders are named with a small "s" and the three horizontal ones with a capital
        // "S". Only the harmonic ones change the curve, so the others must cause no redraw.
        const bool harmonic = c.slider[0] == 's';
        EXPECT_EQ(redraws->count(), harmonic ? static_cast<int>(c.keys.size()) : 0);
    }
    // These labels show the outcome of the last case for each slider: sc3s ended at position -2
    // and reads 2, sc0s ended at 100 and reads -100.
    EXPECT_EQ(Get<QLabel>("lb3s")->text(), "2");
    EXPECT_EQ(Get<QLabel>("lb0s")->text(), "-100");
    EXPECT_TRUE(player_->images.empty());
}

// The slider is not put back between the rounds, so Down takes it to 1, 2 and 3. The expected
// image is built from the live table and follows along; 2500 ms, 60 and 440 are the untouched
// settings of the horizontal sliders.
TEST_F(Behaviour, SpaceOrEnterOnAHarmonicSliderPlaysTheTone) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        player_->images.clear();
        auto *slider = Get<QScrollBar>("sc2c");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Down);
        QTest::keyClick(slider, key);
        ASSERT_EQ(player_->images.size(), 1u) << key;
        EXPECT_EQ(ui::Module().SoundMode, ModeTone);
        EXPECT_EQ(player_->images[0], BuildWaveImage(2500, 60, 440, Voicing{ui::Module().harmonicTable, ModeTone}));
    }
}

// The counterpart of the keyboard test: the slider has the focus before the click and loses it
// once the mouse has changed the value.
TEST_F(Behaviour, AChangeByTheMouseHandsTheFocusToThePlayButton) {
    auto *slider = Get<QScrollBar>("sc3s");
    slider->setFocus();
    auto redraws = RedrawSpy();
    // A click on the track below the thumb moves the slider one step.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() - 25));
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(redraws->count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Get("btnSpilTone"));
}

TEST_F(Behaviour, DraggingASliderFollowsEveryReportedPosition) {
    auto *slider = Get<QScrollBar>("sc7c");
    auto redraws = RedrawSpy();
    QSignalSpy moves(slider, &QScrollBar::valueChanged);
    // The range runs from -100 to 100, so position 0 puts the thumb in the middle of the slider,
    // where the press must land to start a drag.
    const QPoint handle(slider->width() / 2, slider->height() / 2); // the thumb sits at 0
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    for (int dy = 4; dy <= 28; dy += 4) {
        QTest::mouseMove(slider, handle + QPoint(0, dy));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(0, 28));
    // At least three changes show that the slider follows during the drag and does not just jump
    // at the release. Each of them must have brought its own redraw.
    ASSERT_GE(moves.count(), 3);
    EXPECT_EQ(redraws->count(), moves.count());
    EXPECT_GT(slider->value(), 0);
    EXPECT_EQ(Get<QLabel>("lb7c")->text(), QString::number(-slider->value()));
    EXPECT_EQ(QApplication::focusWidget(), Get("btnSpilTone"));
}

// In the start state Reset moves no slider, so no redraw follows and FirstGraphDrawn stays false
// until the timer clicks btnTegnStartKurve. Resetting after a change takes the other path, as the
// next test shows.
TEST_F(Behaviour, ResetWithNothingToMoveLeavesTheStartCurveToTimer1) {
    auto redraws = RedrawSpy();
    QSignalSpy startCurves(Get<QPushButton>("btnTegnStartKurve"), &QPushButton::clicked);
    QTest::mouseClick(Get("btnReset"), Qt::LeftButton);
    EXPECT_EQ(redraws->count(), 0);
    EXPECT_FALSE(ui::Module().FirstGraphDrawn);
    EXPECT_TRUE(QTest::qWaitFor([&] { return startCurves.count() == 1; }, 700));
    EXPECT_TRUE(ui::Module().FirstGraphDrawn);
    // Keeps the event loop running, so that a second start curve would be counted.
    QTest::qWait(600);
    EXPECT_EQ(startCurves.count(), 1); // and only once
}

TEST_F(Behaviour, ResetReturnsToThePureSineAndKeepsTheOtherSettings) {
    QTest::mouseClick(Get("btnSavtak"), Qt::LeftButton);
    Get<QScrollBar>("sc2c")->setValue(-40);
    Get<QScrollBar>("ScrollBar1")->setValue(90);
    Get<QScrollBar>("ScrollBar3")->setValue(300);
    Get<QCheckBox>("cbVibrato")->setChecked(true);
    QSignalSpy resets(Get<QPushButton>("btnReset"), &QPushButton::clicked);
    QTest::mouseClick(Get("Button2"), Qt::LeftButton); // "Sinustone" goes through reset
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Readouts(SineReadouts), Texts({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Readouts(CosineReadouts), Texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Readouts(AmplitudeReadouts), Texts({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Here sliders did move back, and the curve is drawn by the time the click returns, without
    // waiting for the timer.
    EXPECT_TRUE(ui::Module().FirstGraphDrawn);
    EXPECT_EQ(Get<QScrollBar>("ScrollBar1")->value(), 90);
    EXPECT_EQ(Get<QLabel>("FrequencyLbl")->text(), "300 Hz");
    EXPECT_TRUE(Get<QCheckBox>("cbVibrato")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), Get("btnSpilTone"));
}

TEST_F(Behaviour, VibratoBoxAndField) {
    auto *box = Get<QCheckBox>("cbVibrato");
    auto *field = Get<QLineEdit>("edtFREK");
    auto notesShown = [&] {
        // isHidden tells whether the label itself was hidden, whatever the state of its parents.
        return !Get("lblvib1")->isHidden() && !Get("lblvib2")->isHidden() && !Get("Label5")->isHidden();
    };
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(ui::Module().VibratoOffset, 4);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(notesShown());

    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // An empty field counts as no vibrato, not as the last number typed.
    EXPECT_EQ(ui::Module().VibratoOffset, 0);
    QTest::keyClicks(field, "-3");
    EXPECT_EQ(ui::Module().VibratoOffset, -3);
    QTest::keyClicks(field, "a");
    // Each keystroke is read anew: "-3" gives -3, but with a letter behind it "-3a" gives 3,
    // without the sign.
    EXPECT_EQ(ui::Module().VibratoOffset, 3);

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(ui::Module().VibratoOffset, 0);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(Get("lblvib1")->isHidden() && Get("lblvib2")->isHidden() && Get("Label5")->isHidden());
    EXPECT_EQ(field->text(), "-3a"); // kept for the next time

    QTest::mouseClick(box, Qt::LeftButton);
    // Ticking the box again reads the text that was kept, "-3a", and gives 3 as before, not the 4
    // from the start.
    EXPECT_EQ(ui::Module().VibratoOffset, 3);
}

// All settings are moved off their start values, so an image built from defaults would not match.
// Position 7 is 7 × 50 ms = 350 ms, and the 4 in the voicing is the vibrato offset that ticking
// the box brings.
TEST_F(Behaviour, PlayButtonsHandTheirModeAndTheSlidersToTheRenderer) {
    Get<QScrollBar>("ScrollBar1")->setValue(100);
    Get<QScrollBar>("ScrollBar2")->setValue(7);
    Get<QScrollBar>("ScrollBar3")->setValue(523);
    QTest::mouseClick(Get("btnTrekant"), Qt::LeftButton);
    QTest::mouseClick(Get<QCheckBox>("cbVibrato"), Qt::LeftButton);
    const std::pair<const char *, std::string_view> buttons[] = {
        {"btnSpilTone", ModeTone}, {"btnSpilRenTreklang", ModePure}, {"btnSpilTempereretTreklang", ModeTempered}};
    for (auto [button, mode] : buttons) {
        player_->images.clear();
        QTest::mouseClick(Get(button), Qt::LeftButton);
        EXPECT_EQ(ui::Module().SoundMode, mode);
        ASSERT_EQ(player_->images.size(), 1u) << button;
        const Voicing voicing{ui::Module().harmonicTable, mode, 4};
        EXPECT_EQ(player_->images[0], BuildWaveImage(350, 100, 523, voicing)) << button;
    }
    // Enter on the focused play button plays too.
    player_->images.clear();
    Get("btnSpilTone")->setFocus();
    QTest::keyClick(Get("btnSpilTone"), Qt::Key_Return);
    EXPECT_EQ(player_->images.size(), 1u);
    EXPECT_TRUE(messages_.empty());
}

// Length 0 still reaches the player once, with an image that is the 46 header bytes and nothing
// more.
TEST_F(Behaviour, DurationZeroPlaysTheEmptySound) {
    Get<QScrollBar>("ScrollBar2")->setValue(0);
    QTest::mouseClick(Get("btnSpilRenTreklang"), Qt::LeftButton);
    ASSERT_EQ(player_->images.size(), 1u);
    EXPECT_EQ(player_->images[0].size(), 46u);
}

} // namespace
} // namespace stemning
