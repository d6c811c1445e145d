// An exact value typed on a slider: what the text sets, and the field it is typed in.
#include "support/window_fixture.h"

#include "announcer.h"
#include "slider.h"
#include "typed_value.h"

#include <QLabel>
#include <QLineEdit>

namespace stemning {
namespace {

using testing::WindowTest;

// Each row runs one text through ReadTypedValue with a slider's step and range. The result is a
// position in steps, not a value in the unit: "2,53" at 0.05 per step is 50.6 steps and becomes
// 51, while "9" is 180 steps and is cut to 100. Comma and point both work as the decimal sign, and
// blanks around the number are ignored, but a unit behind it makes the text no number.
TEST(ReadTypedValue, ReadsWholeAndDecimalNumbersInTheSlidersUnitAndBringsThemIntoRange) {
    struct Case {
        const char *typed;
        double unitsPerStep;
        int minimum, maximum;
        bool isNumber;
        // `shown` is the position after the cut to the range; `clamped` is 1 when the number lay
        // above the range, -1 when it lay below, and 0 otherwise.
        int shown, clamped;
    };
    const Case cases[] = {
        {"262", 1, 55, 880, true, 262, 0},
        {" 262 ", 1, 55, 880, true, 262, 0},
        {"5000", 1, 55, 880, true, 880, 1},
        {"20", 1, 55, 880, true, 55, -1},
        {"2,5", 0.05, 0, 100, true, 50, 0},   // seconds, in steps of 0.05 s
        {"2.55", 0.05, 0, 100, true, 51, 0},
        {",5", 0.05, 0, 100, true, 10, 0},
        {"2,53", 0.05, 0, 100, true, 51, 0},  // to the nearest step
        {"9", 0.05, 0, 100, true, 100, 1},
        {"-40", 1, -100, 100, true, -40, 0},  // a harmonic's weight
        {"-150", 1, -100, 100, true, -100, -1},
        {"+7", 1, -100, 100, true, 7, 0},
        {"", 1, 0, 127, false, 0, 0},
        {"-", 1, -100, 100, false, 0, 0},
        {"abc", 1, 0, 127, false, 0, 0},
        {"1,2,3", 1, 0, 127, false, 0, 0},
        {"12 Hz", 1, 55, 880, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const ui::TypedValue value =
            ui::ReadTypedValue(QString::fromUtf8(c.typed), c.unitsPerStep, c.minimum, c.maximum);
        EXPECT_EQ(value.isNumber, c.isNumber);
        // For a text that is no number only isNumber is checked, so the zeros in those rows
        // promise nothing about the other two members.
        if (c.isNumber) {
            EXPECT_EQ(value.shown, c.shown);
            EXPECT_EQ(value.clamped, c.clamped);
        }
    }
}

class TypedValueInWindow : public WindowTest {
protected:
    // The field while it is open: shown (it stays, hidden, between uses).
    QLineEdit *OpenField() const {
        // A missing field and a hidden one both come back as null, so callers need only one test
        // for "not open".
        auto *field = form_->findChild<QLineEdit *>(QStringLiteral("typedValue"));
        return field != nullptr && field->isVisible() ? field : nullptr;
    }
    // Reads the last announcement from the Announcer's accessible name. The form must have an
    // Announcer child, since the pointer is used without a check.
    QString Announced() const {
        QTest::qWait(20); // the announcement is shown on the next turn of the event loop
        return form_->findChild<ui::Announcer *>()->accessibleName();
    }
};

TEST_F(TypedValueInWindow, DigitsOpenAFieldByTheSliderAndEnterSetsTheValue) {
    auto *frequency = Get<ui::Slider>("ScrollBar3");
    frequency->setFocus();
    // The key is sent to the slider, yet its digit already stands in the field that opens. The
    // rest, "62", goes to the field and completes 262.
    QTest::keyClick(frequency, Qt::Key_2);
    QLineEdit *field = OpenField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("2"));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Frekvens, ny værdi"));
    EXPECT_TRUE(form_->rect().contains(field->geometry())) << "the field lies within the window";
    EXPECT_FALSE(field->geometry().intersects(frequency->geometry())) << "the slider stays in sight";
    QTest::keyClicks(field, QStringLiteral("62"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(frequency->ShownValue(), 262);
    EXPECT_TRUE(frequency->hasFocus());
    // Value and focus are checked right after Return, but the closing of the field is checked only
    // after the event loop has had time to run.
    QTest::qWait(10);
    EXPECT_EQ(OpenField(), nullptr);
    EXPECT_EQ(Get<QLabel>("FrequencyLbl")->text(), QStringLiteral("262 Hz")); // the window's own readout
}

// Position 50 is 2.5 seconds. Had the typed digits been taken over, 4 seconds would give position
// 80 and 1 second position 20, so an unchanged 50 shows that both ways out drop the text.
TEST_F(TypedValueInWindow, EscapeAndLeavingTheFieldLeaveTheValueAsItWas) {
    auto *length = Get<ui::Slider>("ScrollBar2");
    length->setFocus();
    QTest::keyClick(length, Qt::Key_4);
    ASSERT_NE(OpenField(), nullptr);
    QTest::keyClick(OpenField(), Qt::Key_Escape);
    EXPECT_EQ(length->ShownValue(), 50);
    EXPECT_TRUE(length->hasFocus());

    QTest::keyClick(length, Qt::Key_1);
    ASSERT_NE(OpenField(), nullptr);
    Get("btnReset")->setFocus(); // as a click elsewhere does
    QTest::qWait(10);
    EXPECT_EQ(OpenField(), nullptr);
    EXPECT_EQ(length->ShownValue(), 50);
}

// The announcement names the limit in the slider's unit, while `shown` is the position: "7,5"
// seconds would be 150 steps, is cut to 100, and is announced as 5 seconds.
TEST_F(TypedValueInWindow, AValueBeyondTheRangeIsSetToItsEndAndSaidSo) {
    struct Case {
        const char *slider, *typed;
        int shown;
        const char *said;
    };
    const Case cases[] = {
        {"ScrollBar3", "5000", 880, "Højst 880 Hz"},
        {"ScrollBar2", "7,5", 100, "Højst 5 sekunder"},
        {"sc3s", "-250", -100, "Mindst -100"},
        {"ScrollBar1", "200", 127, "Højst 127"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slider);
        auto *slider = Get<ui::Slider>(c.slider);
        slider->setFocus();
        const QString typed = QString::fromUtf8(c.typed);
        // The first character opens the field from the slider and the remaining ones are typed in
        // the field. For "-250" it is the minus sign that opens it.
        QTest::keyClick(slider, typed.front().toLatin1());
        ASSERT_NE(OpenField(), nullptr);
        QTest::keyClicks(OpenField(), typed.mid(1));
        QTest::keyClick(OpenField(), Qt::Key_Return);
        EXPECT_EQ(slider->ShownValue(), c.shown);
        EXPECT_TRUE(slider->hasFocus()); // a harmonic slider too: a typed value is the keyboard's
        EXPECT_EQ(Announced(), QString::fromUtf8(c.said));
    }
}

// Return on "1x" neither closes the field nor moves the slider: the volume stays at its start
// value of 60, and the announcement quotes the whole rejected text.
TEST_F(TypedValueInWindow, TextThatIsNoNumberKeepsTheFieldOpenAndSaysWhy) {
    auto *volume = Get<ui::Slider>("ScrollBar1");
    volume->setFocus();
    QTest::keyClick(volume, Qt::Key_1);
    QTest::keyClicks(OpenField(), QStringLiteral("x"));
    QTest::keyClick(OpenField(), Qt::Key_Return);
    EXPECT_EQ(Announced(), QStringLiteral("Ikke et tal: 1x"));
    ASSERT_NE(OpenField(), nullptr);
    EXPECT_EQ(volume->ShownValue(), 60);
}

TEST_F(TypedValueInWindow, OnlyAHarmonicSliderTakesAMinusSignAndSpaceStillPlays) {
    auto *volume = Get<ui::Slider>("ScrollBar1");
    volume->setFocus();
    QTest::keyClick(volume, Qt::Key_Minus);
    EXPECT_EQ(OpenField(), nullptr); // the volume does not go below 0
    auto *sine = Get<ui::Slider>("sc2s");
    sine->setFocus();
    QTest::keyClick(sine, Qt::Key_Minus);
    ASSERT_NE(OpenField(), nullptr);
    QTest::keyClick(OpenField(), Qt::Key_Escape);
    // Only the image added by Space matters, so the count before the key is kept and compared with
    // the count after it.
    const std::size_t played = player_->images.size();
    QTest::keyClick(sine, Qt::Key_Space);
    QTest::qWait(50);
    EXPECT_EQ(player_->images.size(), played + 1);
}

} // namespace
} // namespace stemning
