// The page with a screen reader, as a blind student meets it: Debian's Chromium on a private
// display and session bus, the built page opened from its folder, and what Orca says. The page
// starts on "Lyt til tonen alene", stays in focus mode through the window, and digits typed
// on a slider open the exact-value field, as in the window.
#include "support/accessibility.h"
#include "support/program_fixture.h"
#include "support/screen_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <thread>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutput;

class PageWithAScreenReader : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        bus_ = std::make_unique<testing::PrivateSessionBus>();
        ASSERT_TRUE(bus_->Started());
        orca_ = std::make_unique<testing::PrivateScreenReader>(*bus_, display_.Name());
        ASSERT_TRUE(orca_->Started()) << orca_->Errors();
        std::vector<std::string> argv = {"chromium", "--no-first-run", "--no-default-browser-check",
                                         "--disable-gpu", "--force-renderer-accessibility",
                                         "--disable-background-networking", "--disable-component-update",
                                         "--password-store=basic",
                                         "--user-data-dir=" + (home_.Path() / "profile").string(),
                                         "--window-position=0,0", "--window-size=1000,760",
                                         "file://" STEMNING_PAGE_SITE "/index.html?lang=da"};
        if (geteuid() == 0) {
            argv.insert(argv.begin() + 1, "--no-sandbox"); // Chromium will not start as root without it
        }
        std::vector<std::string> environment = bus_->ProgramEnvironment();
        environment.insert(environment.end(), {"DISPLAY=" + display_.Name(), "HOME=" + home_.Path().string(),
                                               "XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY",
                                               "GSETTINGS_BACKEND=memory"});
        chromium_ = testing::ChildProcess(argv, environment, {}, log_.Path() / "chromium.log");
    }

    void TearDown() override {
        chromium_ = {};
        orca_.reset();
    }

    void Press(const std::string &keys) {
        CommandOutput("xdotool key --delay 120 " + keys);
        std::this_thread::sleep_for(300ms);
    }

    std::string SpokenFrom(std::size_t from) const {
        std::string all;
        const std::vector<std::string> spoken = orca_->Spoken();
        for (std::size_t i = from; i < spoken.size(); ++i) {
            all += spoken[i] + " | ";
        }
        return all;
    }

    std::unique_ptr<testing::PrivateSessionBus> bus_;
    std::unique_ptr<testing::PrivateScreenReader> orca_; // gone before its bus
    testing::ChildProcess chromium_;
};

// How often `text` was said in `spoken`.
int Times(const std::string &spoken, const std::string &text) {
    int count = 0;
    for (auto at = spoken.find(text); at != std::string::npos; at = spoken.find(text, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(PageWithAScreenReader, StartsOnThePlayButtonTakesAnExactValueAndStaysInFocusModeThroughTheWindow) {
    // The first focus, as the window's: "Lyt til tonen alene".
    ASSERT_GE(orca_->WaitToSay("Lyt til tonen alene", 0, 60s), 0) << SpokenFrom(0);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    // On the first harmonic's sine slider, digits open the exact-value field; Enter sets it.
    const std::size_t walked = orca_->Spoken().size();
    Press("Tab Tab Tab");
    ASSERT_GE(orca_->WaitToSay("Grundtone, sinus", walked, 10s), 0) << SpokenFrom(walked);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    const std::size_t typed = orca_->Spoken().size();
    Press("4");
    EXPECT_GE(orca_->WaitToSay("ny værdi", typed, 10s), 0) << SpokenFrom(typed);
    Press("0 Return");
    EXPECT_GE(orca_->WaitToSay("40", typed, 10s), 0) << SpokenFrom(typed);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    EXPECT_EQ(Times(SpokenFrom(typed), "heading"), 0) << SpokenFrom(typed);
    // Once in focus mode (the first slider asks for it), Orca stays there through every
    // control of the window, buttons and all.
    std::string tabs;
    for (int control = 3; control < 40; ++control) {
        tabs += "Tab ";
    }
    Press(tabs);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(15s));
    const std::string walk = SpokenFrom(walked);
    EXPECT_EQ(Times(walk, "Browse mode"), 0) << walk;
    EXPECT_LE(Times(walk, "Focus mode"), 1) << walk;
    EXPECT_GE(Times(walk, "Savtak"), 1) << walk; // the walk reached the presets
}

TEST_F(PageWithAScreenReader, SpeaksAPresetsAnnouncementOnceWhateverDialogComesBetween) {
    ASSERT_GE(orca_->WaitToSay("Lyt til tonen alene", 0, 60s), 0) << SpokenFrom(0);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    // "Savtak" is the 26th control in the window's Tab order.
    std::string tabs;
    for (int control = 1; control < 26; ++control) {
        tabs += "Tab ";
    }
    Press(tabs);
    ASSERT_GE(orca_->WaitToSay("Savtak push button", 0, 15s), 0) << SpokenFrom(0);
    const std::size_t pressed = orca_->Spoken().size();
    Press("space");
    ASSERT_GE(orca_->WaitToSay("Savtak: 14 deltoner sat", pressed, 10s), 0) << SpokenFrom(pressed);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    // The title and note dialog, opened from the menu and closed again.
    Press("shift+F10");
    Press("Down Return");
    ASSERT_GE(orca_->WaitToSay("Titel og note", pressed, 10s), 0) << SpokenFrom(pressed);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    Press("Escape");
    ASSERT_GE(orca_->WaitToSay("Lyt til tonen alene", pressed, 10s), 0) << SpokenFrom(pressed);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    EXPECT_EQ(Times(SpokenFrom(pressed), "14 deltoner sat"), 1) << SpokenFrom(pressed);
}

// The page's harmonics panel, opened by its key, is read row by row as the window's view is.
TEST_F(PageWithAScreenReader, ReadsEachHarmonicsNumbersInThePanel) {
    ASSERT_GE(orca_->WaitToSay("Lyt til tonen alene", 0, 60s), 0) << SpokenFrom(0);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    std::string tabs;
    for (int control = 1; control < 26; ++control) { // to "Savtak", the 26th control
        tabs += "Tab ";
    }
    Press(tabs);
    ASSERT_GE(orca_->WaitToSay("Savtak push button", 0, 15s), 0) << SpokenFrom(0);
    Press("space");
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    const std::size_t opened = orca_->Spoken().size();
    Press("alt+shift+d");
    ASSERT_GE(orca_->WaitToSay("1. deltone: 440 Hz, a en, 0 cent, 0,0 dB", opened, 10s), 0) << SpokenFrom(opened);
    ASSERT_TRUE(orca_->WaitUntilCaughtUp(10s));
    const std::size_t moved = orca_->Spoken().size();
    Press("Down Down");
    ASSERT_GE(orca_->WaitToSay("3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB", moved, 10s), 0) << SpokenFrom(moved);
}

} // namespace
} // namespace stemning
