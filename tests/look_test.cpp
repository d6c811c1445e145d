// The window's look is its own: a visible focus on every slider, and the same pixels whatever
// style or palette the desktop offers.
#include "layout.h"
#include "look.h"
#include "support/scroll_bar_thumb.h"
#include "support/window_fixture.h"

#include <QScrollBar>
#include <QStyleFactory>

#include <cmath>

namespace stemning {
namespace {

using testing::WindowTest;

double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Look : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WaitForStartup();
    }
};

TEST_F(Look, EveryControlOfTheTabCycleShowsWhenItHasTheFocus) {
    const QRgb background = Grab().pixel(5, 5);
    QTest::mouseClick(Get("cbVibrato"), Qt::LeftButton); // the vibrato field takes the focus too
    QTest::qWait(20);
    for (const char *name : ui::TabOrder()) {
        SCOPED_TRACE(name);
        QWidget *control = Get(name);
        form_->setFocus();
        const QImage before = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        const QImage focused = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_NE(before, focused) << "not one pixel shows the focus";
        // The indicator runs round the edge at 3:1 or better against the window's grey around
        // the control, and against what the same pixels show without the focus.
        const QRgb edge = focused.pixel(0, focused.height() / 2);
        EXPECT_GE(Contrast(edge, background), 3.0);
        for (QPoint at : {QPoint(1, focused.height() / 2), QPoint(focused.width() / 2, 1)}) {
            EXPECT_GE(Contrast(edge, before.pixel(at)), 3.0) << at.x() << "," << at.y();
        }
        for (int x = 0; x < focused.width(); ++x) {
            ASSERT_EQ(focused.pixel(x, 0), edge) << x;
            ASSERT_EQ(focused.pixel(x, focused.height() - 1), edge) << x;
        }
        for (int y = 0; y < focused.height(); ++y) {
            ASSERT_EQ(focused.pixel(0, y), edge) << y;
            ASSERT_EQ(focused.pixel(focused.width() - 1, y), edge) << y;
        }
    }
}

// A slider's thumb stands out from its groove at 3:1 or more (WCAG 1.4.11): its edge against
// the groove beside it, on a harmonic slider and on a horizontal one alike.
TEST_F(Look, EverySlidersThumbStandsOutFromItsGroove) {
    for (const char *name : {"sc0s", "sc5c", "ScrollBar1", "ScrollBar3"}) {
        SCOPED_TRACE(name);
        auto *slider = Get<QScrollBar>(name);
        const QRect thumb = testing::ThumbOf(*slider);
        ASSERT_FALSE(thumb.isEmpty());
        const QImage picture = slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Beside the thumb along the groove: past its end (or before its start at the far end).
        const bool vertical = slider->orientation() == Qt::Vertical;
        const QPoint middle = thumb.center();
        const QPoint edge = vertical ? QPoint(middle.x(), thumb.bottom()) : QPoint(thumb.right(), middle.y());
        QPoint groove = vertical ? QPoint(middle.x(), thumb.bottom() + 3) : QPoint(thumb.right() + 3, middle.y());
        if (!picture.rect().contains(groove) || (vertical ? groove.y() > picture.height() - 18 : groove.x() > picture.width() - 18)) {
            groove = vertical ? QPoint(middle.x(), thumb.top() - 3) : QPoint(thumb.left() - 3, middle.y());
        }
        EXPECT_GE(Contrast(picture.pixel(edge), picture.pixel(groove)), 3.0)
            << std::hex << picture.pixel(edge) << " on " << picture.pixel(groove);
    }
}

TEST_F(Look, NeitherAnotherStyleNorADarkPaletteChangesAPixel) {
    Get("btnSpilTone")->setFocus();
    const QImage designed = Grab();
    form_.reset();

    // What a dark desktop theme or QT_STYLE_OVERRIDE would set before the window is made.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        dark.setColor(role, QColor(0x20, 0x20, 0x20));
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
    }
    QApplication::setPalette(dark);
    ui::PinDesignedLook();
    WindowTest::SetUp();
    WaitForStartup();
    Get("btnSpilTone")->setFocus();
    EXPECT_EQ(Grab(), designed);
}

} // namespace
} // namespace stemning
