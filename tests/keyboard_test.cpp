// Keys that keyboard users expect beyond the designed controls: the window's menu from any
// control, and a control's hint on demand.
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

namespace stemning {
namespace {

using testing::WindowTest;

using Keyboard = WindowTest;

TEST_F(Keyboard, ShiftF10AndTheMenuKeyOpenTheWindowsMenuOnEveryKindOfControl) {
    const QStringList windowMenu = {QStringLiteral("Åbn opsætning…"), QStringLiteral("Titel og note…"),
                                    QStringLiteral("Gem opsætning…"), QStringLiteral("Eksempler"),
                                    QStringLiteral("Om lektionen"), QStringLiteral("Analysér optagelse…"),
                                    QStringLiteral("Optag en tone…"), QStringLiteral("Lyt til optagelsen"),
                                    QStringLiteral("Deltonerne over tid"), QString(),
                                    QStringLiteral("Vis deltonerne"), QStringLiteral("Lyt vedvarende til tonen"),
                                    QStringLiteral("Høj kontrast"), QStringLiteral("Sprog"), QString(),
                                    QStringLiteral("Gem tonen som WAV-fil…"), QStringLiteral("Gem ren treklang som WAV-fil…"),
                                    QStringLiteral("Gem tempereret treklang som WAV-fil…"),
                                    QStringLiteral("Gem kurven som billede…"), QString(), QStringLiteral("Vejledning")};
    const auto entries = [](QStringList shown) { // not the entries of the submenus
        shown.removeIf([](const QString &entry) {
            return entry.startsWith(QStringLiteral("Eksempler/")) || entry.startsWith(QStringLiteral("Sprog/"));
        });
        return shown;
    };
    for (const char *name : {"btnSpilTone", "sc0s", "sc5c", "ScrollBar3", "cbVibrato"}) {
        SCOPED_TRACE(name);
        QWidget *control = Get(name);
        control->setFocus();
        EXPECT_EQ(entries(MenuOpenedBy([&] { QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier); })), windowMenu);
        // The Menu key reaches a control as a context-menu request from the keyboard; a slider
        // passes it on to the window instead of opening the scroll bar's own menu.
        EXPECT_EQ(entries(MenuOpenedBy([&] {
                      QContextMenuEvent request(QContextMenuEvent::Keyboard, control->rect().center(),
                                                control->mapToGlobal(control->rect().center()));
                      QApplication::sendEvent(control, &request);
                  })),
                  windowMenu);
    }
}

TEST_F(Keyboard, CtrlF1ShowsTheFocusedControlsHintUntilEscape) {
    struct Case {
        const char *control;
        const char *hint; // the words the tooltip shows
    };
    const Case cases[] = {
        {"btnSpilTone", "Du hører EN tone med de brimlere du har valgt  på skyderne."},
        {"btnReset", "Nulstille brimlerene, så vi igen har en sinustone."},
        {"cbVibrato", "Når dette felt er afkrydset tilføjes en tone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        QWidget *control = Get(c.control);
        control->setFocus();
        QTest::keyPress(control, Qt::Key_F1, Qt::ControlModifier);
        QTest::keyRelease(control, Qt::Key_F1, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
        EXPECT_NE(QToolTip::text().indexOf(QString::fromUtf8(c.hint).toHtmlEscaped()), -1)
            << QToolTip::text().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
    }
    // F1 alone, or a control without a hint, shows nothing.
    Get("btnSpilTone")->setFocus();
    QTest::keyClick(Get("btnSpilTone"), Qt::Key_F1);
    Get("sc0s")->setFocus();
    QTest::keyClick(Get("sc0s"), Qt::Key_F1, Qt::ControlModifier);
    QTest::qWait(100);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
} // namespace stemning
