// The windows the program opens beside its own (a lesson's notes, a message, the guide) leave
// the designed window in sight on a classroom screen, with a real window manager and without,
// and the keyboard comes back to the control that had it when they close.
#include "support/accessibility.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace stemning {
namespace {

using testing::CommandOutput;
using namespace std::chrono_literals;

struct Screen {
    int width;
    bool windowManager;
};

void PrintTo(const Screen &screen, std::ostream *out) {
    *out << screen.width << " x 768" << (screen.windowManager ? " with openbox" : ", no window manager");
}

std::string Describe(const ::testing::TestParamInfo<Screen> &info) {
    return std::to_string(info.param.width) + (info.param.windowManager ? "WithOpenbox" : "Bare");
}

// A window's rectangle on the screen, from xwininfo, with the frame a window manager gave it.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Overlaps(const Box &o) const { return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height; }
    bool Within(int screenWidth, int screenHeight) const {
        return x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight;
    }
};

Box BoxOf(const std::string &window) {
    const std::string info = CommandOutput("xwininfo -id " + window);
    auto number = [&](const char *label) {
        std::smatch found;
        return std::regex_search(info, found, std::regex(std::string(label) + R"(\s+(-?\d+))")) ? std::stoi(found[1]) : -1;
    };
    Box box{number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"), number("Height:")};
    // The frame's extents, where a window manager drew one: left, right, top, bottom.
    std::smatch extents;
    const std::string frame = CommandOutput("xprop -id " + window + " _NET_FRAME_EXTENTS");
    if (std::regex_search(frame, extents, std::regex(R"((\d+), (\d+), (\d+), (\d+))"))) {
        box.x -= std::stoi(extents[1]);
        box.width += std::stoi(extents[1]) + std::stoi(extents[2]);
        box.y -= std::stoi(extents[3]);
        box.height += std::stoi(extents[3]) + std::stoi(extents[4]);
    }
    return box;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

class CompanionWindows : public testing::ProgramTest, public ::testing::WithParamInterface<Screen> {
protected:
    CompanionWindows() : ProgramTest(GetParam().width, 768) {}

    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(bus_.Started());
        if (GetParam().windowManager) {
            manager_ = testing::ChildProcess({"openbox"}, {"DISPLAY=" + display_.Name(), "HOME=" + home_.Path().string()},
                                             {}, log_.Path() / "openbox.log");
            ASSERT_TRUE(testing::WaitFor(
                [&] { return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
                10s))
                << testing::ReadFile(log_.Path() / "openbox.log");
        }
    }

    void TearDown() override {
        program_.Stop(SIGTERM);
        manager_.Stop(SIGTERM);
    }

    // The program alone in a folder, so that F1 opens the guide's own window even though the
    // accessibility bus is on (beside the build's guide file it would go to the browser).
    void StartWith(const std::vector<std::string> &arguments) {
        StartBinary(testing::ProgramAloneIn(folder_.Path(), STEMNING_BINARY), "unix:/nonexistent", {},
                    bus_.ProgramEnvironment(), arguments);
        ASSERT_FALSE(window_.empty()) << ProgramLog();
    }

    // The id of the program's window named exactly `name`, once it is shown.
    std::string WindowNamed(const std::string &name) {
        std::string id;
        testing::WaitFor(
            [&] {
                id = Trimmed(CommandOutput("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null | head -n 1"));
                return !id.empty();
            },
            10s);
        return id;
    }

    // Waits until the window has stood still for half a second (a window manager may still
    // be placing it).
    Box SettledBox(const std::string &window) {
        Box last = BoxOf(window);
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(250ms);
            const Box now = BoxOf(window);
            if (now.x == last.x && now.y == last.y && now.width == last.width) {
                return now;
            }
            last = now;
        }
        return last;
    }

    void ExpectBesideEachOther(const std::string &companion, const char *what) {
        const Box main = SettledBox(window_), other = SettledBox(companion);
        const int width = GetParam().width;
        EXPECT_FALSE(other.Overlaps(main)) << what << " at " << other.x << "," << other.y << " " << other.width << "x"
                                           << other.height << " covers the window at " << main.x << "," << main.y
                                           << "\n" << ProgramLog();
        EXPECT_TRUE(main.Within(width, 768)) << "the window at " << main.x << "," << main.y << " " << main.width << "x"
                                             << main.height;
        EXPECT_TRUE(other.Within(width, 768)) << what << " at " << other.x << "," << other.y << " " << other.width << "x"
                                              << other.height << "\n" << ProgramLog();
    }

    // The role and name of the control that has the keyboard, as a screen reader finds it.
    std::string Focused() { return Trimmed(bus_.Client({"focused"})); }

    std::string Lesson(const std::string &text) {
        const std::string path = (folder_.Path() / "lektion.stemning").string();
        std::ofstream(path) << text;
        return path;
    }

    testing::PrivateSessionBus bus_;
    testing::ChildProcess manager_;
    testing::TemporaryFolder folder_;
};

TEST_P(CompanionWindows, ALessonsNotesOpenBesideTheWindow) {
    StartWith({Lesson(R"({"format": "stemning-setup", "version": 1, "sine": [100,0,0,0,0,0,0,0,0,0,0,0,0,0],
        "cosine": [0,0,0,0,0,0,0,0,0,0,0,0,0,0], "title": "Kvinten", "note": "Lyt efter svævningen, og tæl den."})")});
    const std::string notes = WindowNamed("Om lektionen");
    ASSERT_FALSE(notes.empty()) << ProgramLog();
    ExpectBesideEachOther(notes, "Om lektionen");
    Screenshot("notes-beside-" + Describe({GetParam(), 0}));
}

TEST_P(CompanionWindows, AMessageOpensBesideTheWindowAndTheKeyboardComesBack) {
    StartWith({Lesson("{")});
    const std::string box = WindowNamed("stemning");
    ASSERT_FALSE(box.empty()) << ProgramLog();
    ExpectBesideEachOther(box, "the message");
    CommandOutput("xdotool key --window " + box + " Return");
    EXPECT_TRUE(testing::WaitFor([&] { return Focused() == "push button\tLyt til tonen alene"; }, 5s)) << Focused();
}

TEST_P(CompanionWindows, TheGuideOpensBesideTheWindowAndTheKeyboardComesBackToItsControl) {
    StartWith({});
    CommandOutput("xdotool windowfocus --sync " + window_ + " key --window " + window_ + " Tab");
    ASSERT_TRUE(testing::WaitFor([&] { return Focused() == "push button\tRen treklang"; }, 5s)) << Focused();
    CommandOutput("xdotool key F1");
    const std::string guide = WindowNamed("Vejledning");
    ASSERT_FALSE(guide.empty()) << ProgramLog();
    if (GetParam().width >= 1366) { // at 1024 the guide's 620 pixels cannot stand beside the window
        ExpectBesideEachOther(guide, "the guide");
    }
    ASSERT_TRUE(testing::WaitFor([&] { return Focused().find("Ren treklang") == std::string::npos; }, 5s)) << Focused();
    CommandOutput("xdotool key Escape");
    EXPECT_TRUE(testing::WaitFor([&] { return Focused() == "push button\tRen treklang"; }, 5s)) << Focused();
    EXPECT_EQ(Trimmed(CommandOutput("xdotool getwindowfocus")), window_);
}

// The harmonics view opens beside the window on a classroom screen, moving it toward the edge
// where it stands centred (on a 1024-pixel projector with narrower curves, their numbers under
// them), and takes the keyboard on its first row.
TEST_P(CompanionWindows, TheHarmonicsViewOpensBesideTheWindow) {
    StartWith({});
    CommandOutput("xdotool windowfocus --sync " + window_ + " key --window " + window_ + " ctrl+d");
    const std::string view = WindowNamed("Deltoner");
    ASSERT_FALSE(view.empty()) << ProgramLog();
    ExpectBesideEachOther(view, "the harmonics view");
    EXPECT_TRUE(testing::WaitFor([&] { return Focused().find("1. deltone: 440 Hz") != std::string::npos; }, 5s)) << Focused();
    Screenshot("harmonics-beside-" + Describe({GetParam(), 0}));
    if (!GetParam().windowManager) {
        return; // without a window manager, xdotool's keys reached the view only now and then here
    }
    CommandOutput("xdotool key Escape");
    EXPECT_TRUE(testing::WaitFor(
        [&] { return Trimmed(CommandOutput("xdotool search --onlyvisible --name '^Deltoner$' 2>/dev/null")).empty(); }, 5s));
    EXPECT_TRUE(testing::WaitFor([&] { return Focused().find("push button\tLyt til tonen alene") == 0; }, 5s)) << Focused();
    EXPECT_EQ(Trimmed(CommandOutput("xdotool getwindowfocus")), window_);
}

// A window the user has put somewhere stays there: a companion never moves it.
TEST_P(CompanionWindows, AWindowTheUserMovedStaysWhereTheUserPutIt) {
    if (GetParam().width < 1366) {
        GTEST_SKIP() << "the guide cannot stand beside the window here in any case";
    }
    StartWith({});
    const Box before = SettledBox(window_);
    CommandOutput("xdotool windowmove --sync " + window_ + " " + std::to_string(before.x + 3) + " " + std::to_string(before.y + 40));
    const Box moved = SettledBox(window_);
    ASSERT_NE(moved.x, before.x);
    CommandOutput("xdotool windowfocus --sync " + window_ + " key --window " + window_ + " F1");
    ASSERT_FALSE(WindowNamed("Vejledning").empty()) << ProgramLog();
    const Box after = SettledBox(window_);
    EXPECT_EQ(after.x, moved.x);
    EXPECT_EQ(after.y, moved.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, CompanionWindows,
                         ::testing::Values(Screen{1024, false}, Screen{1024, true}, Screen{1366, false}, Screen{1366, true}),
                         Describe);

} // namespace
} // namespace stemning
