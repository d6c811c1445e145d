// The program analysing a recording whose header claims 100 MHz over 512 MB of silence, chosen
// from the window's menu: its window answers the desktop's pings all the while the analysis
// runs beside it, and the analysis then ends with its reason.
#include "support/accessibility.h"
#include "support/crafted_wave.h"
#include "support/program_fixture.h"
#include "support/window_pinger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

namespace stemning {
namespace {

using testing::CommandOutput;
using namespace std::chrono_literals;

class ProgramAnalysis : public testing::ProgramTest {
protected:
    // Whether the window beside, "Analyse af optagelsen", is on the screen.
    static bool ResultWindowShown() {
        return !CommandOutput("xdotool search --onlyvisible --name 'Analyse af optagelsen' 2>/dev/null").empty();
    }
};

TEST_F(ProgramAnalysis, TheWindowAnswersPingsWhileALargeRecordingIsAnalysed) {
    testing::TemporaryFolder folder;
    const std::string crafted = (folder.Path() / "krafted.wav").string();
    testing::WriteCraftedWave(crafted, 100'000'000, 1U << 29, {});
    StartBinary(STEMNING_BINARY, "unix:/nonexistent");
    ASSERT_FALSE(window_.empty()) << ProgramLog();
    std::this_thread::sleep_for(700ms);
    ClickAt(10, 600); // the bare background takes the keyboard to the window
    CommandOutput("xdotool key shift+F10");
    std::this_thread::sleep_for(300ms);
    CommandOutput("xdotool key Down Down Down Down Return"); // "Analysér optagelse…", past "Om lektionen", which is off
    std::this_thread::sleep_for(1500ms); // the dialog, its file name field focused
    CommandOutput("xdotool type --delay 5 '" + crafted + "'");
    testing::WindowPinger pinger(display_.Name());
    ASSERT_TRUE(pinger.Connected());
    CommandOutput("xdotool key Return");
    ASSERT_TRUE(testing::WaitFor(ResultWindowShown, 5s)) << "the analysis shows no progress\n" << ProgramLog();
    const auto window = static_cast<xcb_window_t>(std::stoul(window_));
    std::vector<long> answers;
    while (ResultWindowShown() && answers.size() < 200) {
        const auto answer = pinger.Ping(window, 1000ms);
        answers.push_back(answer ? static_cast<long>(answer->count()) : -1);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GE(answers.size(), 3u) << "the analysis ended before the window could be pinged";
    EXPECT_LT(answers.size(), 200u) << "the analysis did not end";
    RecordProperty("pings", int(answers.size()));
    RecordProperty("slowest_ms", int(answers.empty() ? -1 : *std::max_element(answers.begin(), answers.end())));
    for (long a : answers) {
        EXPECT_TRUE(a >= 0 && a <= 200) << "an answer to a ping took " << a << " ms";
    }
    EXPECT_TRUE(program_.Running());
    program_.Stop(SIGTERM);
}

// A reason too long for one line beside the window on a 1024 pixel screen: it is broken into
// lines that fit the box, and a screen reader still reads it whole.
TEST_F(ProgramAnalysis, AReasonTooLongForALineBesideTheWindowIsShownWhole) {
    testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Started());
    StartBinary(STEMNING_BINARY, "unix:/nonexistent", {}, bus.ProgramEnvironment());
    ASSERT_FALSE(window_.empty()) << ProgramLog();
    std::this_thread::sleep_for(700ms);
    ClickAt(10, 600);
    CommandOutput("xdotool key shift+F10");
    std::this_thread::sleep_for(300ms);
    CommandOutput("xdotool key Down Down Down Down Down Return"); // "Optag en tone…", with no sound server
    const std::string reason = "Kunne ikke optage en tone: lydserveren: forbindelsen blev afvist";
    std::string label;
    testing::WaitFor(
        [&] {
            std::istringstream table(bus.Client({"table"}));
            for (std::string line; std::getline(table, line);) {
                if (line.rfind("label\t" + reason + "\t", 0) == 0) {
                    label = line;
                }
            }
            return !label.empty();
        },
        20s);
    ASSERT_FALSE(label.empty()) << "no label reads the whole reason\n" << bus.Client({"table"});
    // Its text is broken into lines (the table shows a line's end as a space), so that the box
    // beside the window holds all of it; at one line it ran past the box's edge.
    const std::string box = CommandOutput("xdotool search --onlyvisible --name '^stemning$' 2>/dev/null | head -n 1");
    ASSERT_FALSE(box.empty());
    const std::string geometry = CommandOutput("xdotool getwindowgeometry " + box);
    const std::size_t at = geometry.find("Geometry: ");
    ASSERT_NE(at, std::string::npos) << geometry;
    const int boxWidth = std::stoi(geometry.substr(at + 10));
    const int screen = 1024;
    const std::size_t position = geometry.find("Position: ");
    const int boxLeft = std::stoi(geometry.substr(position + 10));
    EXPECT_LE(boxLeft + boxWidth, screen) << geometry;
    const std::string tree = bus.Client({"tree"});
    const std::size_t entry = tree.find("\"name\": \"" + reason + "\"");
    ASSERT_NE(entry, std::string::npos) << tree;
    const std::size_t extents = tree.find("\"extents\": [", entry);
    ASSERT_NE(extents, std::string::npos);
    std::istringstream numbers(tree.substr(extents + 12));
    int x = 0, y = 0, width = 0;
    char comma = 0;
    numbers >> x >> comma >> y >> comma >> width;
    EXPECT_GE(x, boxLeft) << tree.substr(entry, 300); // the screen's coordinates, as the box's
    EXPECT_LE(x + width, boxLeft + boxWidth) << "the label runs past the box: " << geometry << tree.substr(entry, 300);
    program_.Stop(SIGTERM);
}

} // namespace
} // namespace stemning
