// The real program binary in a real window (a private Xvfb), playing through a private sound
// server, driven with xdotool as a user's mouse would.
#include "render_and_play.h"
#include "support/display.h"
#include "support/sound_server.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutput;

const std::filesystem::path ScreenshotFolder = STEMNING_SCREENSHOT_DIR;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.Started());
        setenv("DISPLAY", display_.Name().c_str(), 1);
        std::filesystem::create_directories(ScreenshotFolder);
    }

    // Starts the program; `wrapper` runs in front of it (strace, say).
    void Start(const std::string &soundServer, const std::vector<std::string> &wrapper = {}) {
        std::vector<std::string> argv = wrapper;
        argv.push_back(STEMNING_BINARY);
        program_ = testing::ChildProcess(
            argv,
            {"DISPLAY=" + display_.Name(), "PULSE_SERVER=" + soundServer,
             "XDG_RUNTIME_DIR=" + runtime_.Path().string(), "HOME=" + home_.Path().string()},
            {}, log_.Path() / "program.log");
        window_ = WaitForWindow();
    }

    std::string WaitForWindow() {
        std::string id;
        testing::WaitFor(
            [&] {
                id = CommandOutput("xdotool search --name 'Ren og tempereret stemning' 2>/dev/null | head -n 1");
                return !id.empty();
            },
            30s); // the sanitizer build under strace starts slowly
        while (!id.empty() && id.back() == '\n') {
            id.pop_back();
        }
        return id;
    }

    std::string ProgramLog() const {
        std::ifstream in(log_.Path() / "program.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void Screenshot(const std::string &name) {
        CommandOutput("import -window root '" + (ScreenshotFolder / (name + ".png")).string() + "' 2>/dev/null");
    }

    // A left click at a point of the window's client area.
    void ClickAt(int x, int y) {
        CommandOutput("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                      std::to_string(y) + " click 1");
    }

    testing::PrivateDisplay display_;
    testing::TemporaryFolder runtime_, home_, log_;
    testing::ChildProcess program_;
    std::string window_;
};

TEST_F(Program, OpensItsFixedSizeWindow) {
    Start("unix:/nonexistent/socket");
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    const std::string info = CommandOutput("xwininfo -id " + window_);
    EXPECT_NE(info.find("Width: 631"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 629"), std::string::npos) << info;
    const std::string name = CommandOutput("xprop -id " + window_ + " _NET_WM_NAME");
    EXPECT_NE(name.find("\"Ren og tempereret stemning" + std::string(33, ' ') + "Quorvale\""),
              std::string::npos) << name;
    const std::string hints = CommandOutput("xprop -id " + window_ + " WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("minimum size: 631 by 629"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 631 by 629"), std::string::npos) << hints;
    // Centred on the 1024 x 768 screen.
    EXPECT_NE(info.find("Absolute upper-left X:  196"), std::string::npos) << info;
    std::this_thread::sleep_for(700ms);
    Screenshot("start");
    EXPECT_TRUE(program_.Running());
}

TEST_F(Program, PlaysTheSawtoothTriadClickedWithTheMouse) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    testing::SinkRecorder recorder(server);
    ASSERT_TRUE(recorder.Started());
    const auto trace = log_.Path() / "files.trace";
    Start(server.Address(), {"strace", "-f", "-qq", "-e", "trace=%file", "-o", trace.string()});
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    std::this_thread::sleep_for(700ms);
    Screenshot("before-savtak");

    ClickAt(512 + 52, 456 + 8); // "Savtak"
    std::this_thread::sleep_for(300ms);
    Screenshot("savtak");
    ClickAt(512 + 52, 248 + 12); // "Ren treklang": 2.5 s at the default settings
    std::this_thread::sleep_for(3500ms);
    Screenshot("after-ren-treklang");
    const auto recorded = recorder.Finish();
    program_.Stop(SIGTERM);

    const HarmonicTable sawtooth = testing::MakeTable({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7});
    const WaveImage image = BuildWaveImage(2500, 60, 440, Voicing{sawtooth, ModePure});
    const std::vector<std::uint8_t> samples(image.begin() + 46, image.end());
    EXPECT_TRUE(testing::FindRecording(recorded, samples, SampleRate / 50))
        << "the recording of " << recorded.size() << " bytes does not hold the sawtooth triad";

    // The program writes no file: every open for writing, creation or removal is listed.
    std::ifstream in(trace);
    const std::regex writes(R"((O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)|\b(mkdir|mkdirat|unlink|unlinkat|rename|renameat2?|creat)\()");
    std::vector<std::string> offending;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, writes) || line.find(" = -1 ") != std::string::npos) {
            continue;
        }
        if (line.find("\"/dev/") != std::string::npos || line.find("/.cache/") != std::string::npos ||
            line.find("/.config/pulse") != std::string::npos || line.find("/.config\"") != std::string::npos) {
            continue; // devices, the system's caches (fonts) and the sound client's own cookie
        }
        offending.push_back(line);
    }
    std::string listed;
    for (const auto &line : offending) {
        listed += line + "\n";
    }
    EXPECT_TRUE(offending.empty()) << listed;
}

} // namespace
} // namespace stemning
