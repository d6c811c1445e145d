// The real program turns to high contrast when the desktop asks for it, or when it was left
// in it, and keeps its designed look otherwise.
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <regex>
#include <sstream>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutput;

// Starts the real binary once for each desktop setting under test, takes a picture of its window
// with ImageMagick and judges the colours in it. One test compares a single background pixel with
// the colour expected for an environment, the other measures the contrast of thirteen small areas
// against a minimum. Both wait for the window to be painted, take the picture and stop the program
// before the next start. Settings the program should find are written as files first, under
// `config_` or the fixture's home folder.
class ProgramContrast : public testing::ProgramTest {
protected:
    // The colour of the window's background, as "#RRGGBB", from a picture of the window.
    std::string BackgroundAfterStart(const std::vector<std::string> &environment) {
        StartBinary(STEMNING_BINARY, "unix:/nonexistent", {}, environment);
        // ADD_FAILURE, since the ASSERT macros return without a value and this method returns a
        // string. The empty result then fails the caller's comparison too.
        if (window_.empty()) {
            ADD_FAILURE() << ProgramLog();
            return {};
        }
        std::this_thread::sleep_for(500ms);
        // `-depth 8` gives two hex digits a channel, which the pattern below counts on.
        const std::string pixel = CommandOutput("import -window " + window_ + " -crop 1x1+4+300 +repage -depth 8 txt:- 2>/dev/null");
        program_.Stop(SIGTERM);
        std::smatch colour; // "0,0: (180,180,180)  #B4B4B4  srgb(180,180,180)"
        // The `\\b` refuses longer values: "#B4B4B4FF" has no word boundary after six digits.
        // Without a match the raw output is returned, so the failed comparison shows it.
        return std::regex_search(pixel, colour, std::regex("#[0-9A-F]{6}\\b")) ? colour.str() : pixel;
    }

    // The lightest and darkest grey of an area of the window, from a picture of it (P6).
    std::pair<int, int> LightestAndDarkest(const std::string &ppm, int left, int top, int width, int height) {
        std::istringstream in(ppm);
        std::string magic;
        int w = 0, h = 0, depth = 0;
        in >> magic >> w >> h >> depth;
        // Exactly one whitespace byte ends the header. Skipping more could eat pixels, whose bytes
        // may have the value of a space or newline.
        in.get();
        const std::size_t start = static_cast<std::size_t>(in.tellg());
        // Both start at the opposite extreme, so the first pixel replaces them.
        int lightest = 0, darkest = 255;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                // The green byte stands for the grey. At x=92, y=608 in a 631-pixel-wide picture
                // it is byte (608 * 631 + 92) * 3 + 1 = 1151221 after the header. The cast keeps
                // 180 from turning negative where char is signed.
                const auto grey = static_cast<unsigned char>(ppm[start + (static_cast<std::size_t>(y) * w + x) * 3 + 1]);
                lightest = std::max<int>(lightest, grey);
                darkest = std::min<int>(darkest, grey);
            }
        }
        return {lightest, darkest};
    }

    static double Contrast(int lighter, int darker) {
        // Undoes the sRGB curve, as WCAG's contrast ratio needs. White on black gives 1.05 / 0.05
        // = 21, black on #B4B4B4 about 10.1.
        const auto linear = [](double v) { v /= 255; return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return (linear(lighter) + 0.05) / (linear(darker) + 0.05);
    }

    static void Write(const std::filesystem::path &file, const std::string &text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    testing::TemporaryFolder config_;
};

TEST_F(ProgramContrast, TurnsToHighContrastWhenTheDesktopAsksOrItWasLeftSo) {
    const std::string gnome = (config_.Path() / "gnome").string(), kde = (config_.Path() / "kde").string(),
                      gnomeOff = (config_.Path() / "gnome-off").string();
    Write(config_.Path() / "gnome/glib-2.0/settings/keyfile", "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n");
    Write(config_.Path() / "gnome-off/glib-2.0/settings/keyfile", "[org/gnome/desktop/a11y/interface]\nhigh-contrast=false\n");
    Write(config_.Path() / "kde/kdeglobals", "[General]\nColorScheme=BreezeHighContrast\n");
    struct Case {
        const char *what;
        std::vector<std::string> environment;
        const char *background;
    };
    const Case cases[] = {
        {"no desktop setting", {"GTK_THEME", "XDG_CURRENT_DESKTOP"}, "#B4B4B4"},
        {"a dark GTK theme", {"GTK_THEME=Adwaita:dark"}, "#B4B4B4"},
        {"GTK's high-contrast theme", {"GTK_THEME=HighContrast"}, "#FFFFFF"},
        {"GNOME's setting", {"XDG_CURRENT_DESKTOP=GNOME", "GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + gnome}, "#FFFFFF"},
        {"GNOME's setting off", {"XDG_CURRENT_DESKTOP=GNOME", "GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + gnomeOff}, "#B4B4B4"},
        {"KDE's high-contrast colours", {"XDG_CURRENT_DESKTOP=KDE", "GTK_THEME", "XDG_CONFIG_HOME=" + kde}, "#FFFFFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BackgroundAfterStart(c.environment), c.background);
        EXPECT_EQ(ProgramLog(), "") << "nothing said on standard error";
    }
    // Left in high contrast: the next start is in it too.
    Write(home_.Path() / ".config/stemning/stemning.ini", "[General]\nhighContrast=true\n");
    // The ini file is written after the loop because the cases that expect grey must start without
    // it.
    EXPECT_EQ(BackgroundAfterStart({"GTK_THEME", "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME"}), "#FFFFFF");
}

// On the real screen, with its font smoothing: the harmonic numbers under the grid, "1," to
// "13.", read at 4.5:1 as designed, and at 7:1 in high contrast.
TEST_F(ProgramContrast, TheHarmonicNumbersReadOnTheScreen) {
    const int lefts[] = {92, 124, 156, 188, 220, 252, 284, 316, 348, 377, 409, 441, 472};
    for (const auto &[environment, least] : std::vector<std::pair<std::vector<std::string>, double>>{
             {{"GTK_THEME", "XDG_CURRENT_DESKTOP"}, 4.5}, {{"GTK_THEME=HighContrast"}, 7.0}}) {
        StartBinary(STEMNING_BINARY, "unix:/nonexistent", {}, environment);
        ASSERT_FALSE(window_.empty()) << ProgramLog();
        std::this_thread::sleep_for(500ms);
        const std::string picture = CommandOutput("import -window " + window_ + " -depth 8 ppm:- 2>/dev/null");
        program_.Stop(SIGTERM);
        // The pixels alone take 1190697 bytes. A shorter picture must stop the test here, since
        // LightestAndDarkest indexes the string without checking.
        ASSERT_GT(picture.size(), 631u * 629u * 3u);
        for (int left : lefts) {
            const auto [background, ink] = LightestAndDarkest(picture, left, 608, 16, 13);
            EXPECT_GE(Contrast(background, ink), least) << "the number at x=" << left;
        }
    }
}

} // namespace
} // namespace stemning
