// High contrast: every text of the window measured against its background in a picture of
// the window, the curve and the focus frame too, the designed look's weakest texts brought to
// 4.5:1, the layout kept, the choice remembered, and what on the desktop turns it on.
#include "support/window_fixture.h"

#include "contrast.h"
#include "desktop_contrast.h"
#include "high_contrast.h"
#include "support/processes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <fstream>
#include <map>

namespace stemning {
namespace {

using testing::WindowTest;

// The most frequent colour of an area is its background; its ink is the colour that differs
// most from it. Returns the contrast of the two.
double InkContrast(const QImage &picture, const QRect &area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto &[colour, count] : counts) {
        best = std::max(best, ui::ContrastRatio(QColor(colour), QColor(background)));
    }
    return best;
}

class HighContrastWindow : public WindowTest {
protected:
    void SetUp() override {
        QSettings(RememberedFile(), QSettings::IniFormat).clear();
        WindowTest::SetUp();
        WaitForStartup();
    }
    void TearDown() override {
        Switch()->setChecked(false);
        WindowTest::TearDown();
        QSettings(RememberedFile(), QSettings::IniFormat).clear();
    }
    static QString RememberedFile() {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/stemning.ini");
    }
    QAction *Switch() const { return form_->findChild<QAction *>(QStringLiteral("actHojKontrast")); }

    // Every label and button with a text, as the picture of the window shows it.
    std::vector<std::pair<QString, double>> TextContrasts() const {
        const QImage picture = Grab();
        std::vector<std::pair<QString, double>> found;
        for (QWidget *w : form_->findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(w);
            const auto *button = qobject_cast<QPushButton *>(w);
            const QString text = label != nullptr ? label->text() : button != nullptr ? button->text() : QString();
            if (text.trimmed().isEmpty() || !w->isVisible() || w->objectName() == QStringLiteral("Panel4")) {
                continue;
            }
            const QRect area(w->mapTo(form_.get(), QPoint(0, 0)), w->size());
            // A button's face, inside its frame.
            found.emplace_back(w->objectName(), InkContrast(picture, button != nullptr ? area.adjusted(4, 4, -4, -4) : area));
        }
        return found;
    }
};

TEST_F(HighContrastWindow, AsDesignedTheHarmonicNumbersAndTheMenuReadAtLeast4to5) {
    for (const char *name : {"Label4", "Label6", "Label13", "Label18"}) { // "1,", "2.", ... "13."
        const QWidget *number = Get(name);
        const QRect area(number->pos(), number->size());
        EXPECT_GE(InkContrast(Grab(), area), 4.5) << name;
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Åbn opsætning…"));
    menu.addAction(QStringLiteral("Gem opsætning…"));
    menu.show();
    menu.setActiveAction(menu.actions().front());
    const QImage picture = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(InkContrast(picture, menu.actionGeometry(menu.actions().front())), 4.5) << "the highlighted entry";
    EXPECT_GE(InkContrast(picture, menu.actionGeometry(menu.actions().back())), 4.5);
}

TEST_F(HighContrastWindow, EveryTextReadsAtLeast7to1AndTheLayoutStays) {
    std::map<QString, QRect> before;
    for (QWidget *w : form_->findChildren<QWidget *>()) {
        before[w->objectName()] = w->geometry();
    }
    ASSERT_NE(Switch(), nullptr);
    Switch()->setChecked(true);
    QTest::qWait(20);
    const auto contrasts = TextContrasts();
    EXPECT_GT(contrasts.size(), 60u); // captions, readouts, harmonic numbers, buttons
    for (const auto &[name, contrast] : contrasts) {
        EXPECT_GE(contrast, 7.0) << name.toStdString();
    }
    for (QWidget *w : form_->findChildren<QWidget *>()) {
        if (w->window() == form_.get()) { // the designed window's; a companion's has its own layout
            EXPECT_EQ(w->geometry(), before[w->objectName()]) << w->objectName().toStdString();
        }
    }
    // Off again: the designed colours are back.
    Switch()->setChecked(false);
    EXPECT_EQ(form_->palette().color(QPalette::Window), QColor(0xB4, 0xB4, 0xB4));
}

// Measured on every pixel as drawn, not only on the darkest: in high contrast no stroke of a
// label's text is drawn in anti-aliased grey (the 11-pixel "9." read 4.9:1 so), and switched
// off, the designed smooth text is back.
TEST_F(HighContrastWindow, EveryPixelOfEveryLabelsTextReadsAtLeast7to1) {
    Switch()->setChecked(true);
    QTest::qWait(20);
    const QImage picture = Grab();
    int labels = 0;
    for (QLabel *label : form_->findChildren<QLabel *>()) {
        if (label->text().trimmed().isEmpty() || !label->isVisible() || label->window() != form_.get()) {
            continue;
        }
        ++labels;
        const QRect area(label->mapTo(form_.get(), QPoint(0, 0)), label->size());
        const QColor background = ui::CurrentColours().background;
        int weak = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel(picture.pixel(x, y));
                weak += pixel != background && ui::ContrastRatio(pixel, background) < 7.0;
            }
        }
        EXPECT_EQ(weak, 0) << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
    }
    EXPECT_GT(labels, 40);
    Switch()->setChecked(false);
    EXPECT_EQ(Get("Label13")->font().styleStrategy(), QFont::PreferDefault);
}

TEST_F(HighContrastWindow, TheCurveIsThickAndBlackOnWhiteAndTheFocusFrameStandsOut) {
    Switch()->setChecked(true);
    QTest::qWait(20);
    const QImage picture = Grab();
    const QRect plot = ui::TForm1::PlotPictureArea();
    // In every column that the curve crosses, its run of black is at least three pixels high
    // (where the curve runs flat it is exactly its width).
    int columns = 0, thinnest = 1000;
    for (int x = plot.left() + 10; x < plot.right() - 10; ++x) {
        int run = 0, longest = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            run = picture.pixel(x, y) == qRgb(0, 0, 0) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > 0) {
            ++columns;
            thinnest = std::min(thinnest, longest);
        }
    }
    EXPECT_GT(columns, 200);
    EXPECT_GE(thinnest, 3);
    EXPECT_EQ(picture.pixel(plot.left() + 2, plot.top() + 2), qRgb(0xFF, 0xFF, 0xFF));

    QWidget *button = Get("btnReset");
    button->setFocus();
    QTest::qWait(20);
    const QImage focused = Grab();
    const QPoint corner = button->geometry().topLeft();
    EXPECT_GE(ui::ContrastRatio(QColor(focused.pixel(corner + QPoint(0, 8))), QColor(focused.pixel(corner - QPoint(2, 0)))),
              3.0)
        << "the focus frame against the window";
}

TEST_F(HighContrastWindow, TheChoiceIsRememberedForTheNextStart) {
    EXPECT_FALSE(ui::HighContrastAtStart());
    Switch()->setChecked(true);
    EXPECT_TRUE(ui::HighContrastAtStart());
    Switch()->setChecked(false);
    EXPECT_FALSE(ui::HighContrastAtStart());
}

TEST(DesktopContrast, KnowsTheHighContrastThemesOfGtkAndKde) {
    const std::pair<const char *, bool> themes[] = {
        {"HighContrast", true}, {"HighContrastInverse", true}, {"Adwaita:hc", true}, {"Adwaita-hc", true},
        {"Adwaita", false},     {"Adwaita:dark", false},       {"", false},          {"Breeze", false},
    };
    for (const auto &[theme, high] : themes) {
        EXPECT_EQ(ui::GtkThemeIsHighContrast(QString::fromUtf8(theme)), high) << theme;
    }
    testing::TemporaryFolder folder;
    const std::pair<const char *, bool> schemes[] = {
        {"[General]\nColorScheme=BreezeHighContrast\n", true},
        {"[General]\nColorScheme=Breeze High Contrast\n", true},
        {"[General]\nColorScheme=BreezeDark\n", false},
        {"[KDE]\nSingleClick=false\n", false},
    };
    for (const auto &[text, high] : schemes) {
        const auto path = folder.Path() / "kdeglobals";
        std::ofstream(path) << text;
        EXPECT_EQ(ui::KdeSchemeIsHighContrast(QString::fromStdString(path.string())), high) << text;
    }
    EXPECT_FALSE(ui::KdeSchemeIsHighContrast(QString::fromStdString((folder.Path() / "none").string())));
}

} // namespace
} // namespace stemning
