// The application's text on a machine whose fontconfig sees only the fonts the package brings:
// the menus, dialogs and the guide are never drawn in a monospaced face, and the window keeps
// its designed one.
#include "guide_window.h"
#include "look.h"
#include "main_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace stemning {

// Which fonts fontconfig sees: "liberation2", or "liberation2-dejavu" (the package's faces).
std::string FontsSeen() {
    const char *fonts = std::getenv("STEMNING_FONTS");
    return fonts != nullptr ? fonts : "";
}

namespace {

std::string Face(const QFont &font) { return QFontInfo(font).family().toStdString(); }

TEST(FontsOfThePackage, NoTextIsMonospacedAndTheWindowKeepsItsFace) {
    ASSERT_FALSE(FontsSeen().empty());
    const std::string expected = FontsSeen().find("dejavu") != std::string::npos ? "DejaVu Sans" : "Liberation Sans";
    // What fontconfig sees: no face but those of the package's font packages.
    const QStringList generic = {QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    for (const QString &family : QFontDatabase::families()) {
        EXPECT_TRUE(family.startsWith(QStringLiteral("Liberation")) || family.startsWith(QStringLiteral("DejaVu")) ||
                    generic.contains(family))
            << family.toStdString();
    }
    QMenu menu;
    QMessageBox box;
    ui::TForm1 form;
    ui::GuideWindow guide(nullptr);
    const auto *browser = guide.findChild<QTextBrowser *>();
    ASSERT_NE(browser, nullptr);
    const std::pair<const char *, QFont> texts[] = {{"application", QApplication::font()},
                                                    {"menu", menu.font()},
                                                    {"message box", box.font()},
                                                    {"guide", browser->document()->defaultFont()}};
    for (const auto &[what, font] : texts) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(QFontInfo(font).fixedPitch()) << Face(font);
        EXPECT_EQ(Face(font), expected);
    }
    EXPECT_EQ(Face(form.findChild<QLabel *>(QStringLiteral("lb0"))->font()), "Liberation Sans");
}

} // namespace
} // namespace stemning

int main(int argc, char **argv) {
    if (!stemning::FontsSeen().empty()) {
        const std::string config = STEMNING_FONT_CONFIGS "/fonts-" + stemning::FontsSeen() + ".conf";
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    stemning::ui::PinDesignedLook(); // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
