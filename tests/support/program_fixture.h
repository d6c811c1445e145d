#pragma once

#include "support/display.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace stemning::testing {

using namespace std::chrono_literals;

#ifdef STEMNING_SCREENSHOT_DIR
inline std::filesystem::path ScreenshotFolder() { return STEMNING_SCREENSHOT_DIR; }
#else
inline std::filesystem::path ScreenshotFolder() { return std::filesystem::temp_directory_path(); }
#endif

// A copy of the program `binary` alone in `folder`, as on a machine where it was copied by hand:
// without its sound module and without the build's guide beside it.
inline std::string ProgramAloneIn(const std::filesystem::path &folder, const std::string &binary) {
    const std::filesystem::path alone = folder / "stemning";
    std::filesystem::copy_file(binary, alone, std::filesystem::copy_options::overwrite_existing);
    return alone.string();
}

// The real program in a real window: a private Xvfb, a private runtime folder and home, and no
// session bus, driven with xdotool as a user's mouse would.
class ProgramTest : public ::testing::Test {
protected:
    // On a screen of 1024 x 768, the common projector, unless a test asks for another.
    explicit ProgramTest(int screenWidth = 1024, int screenHeight = 768) : display_(screenWidth, screenHeight) {}

    void SetUp() override {
        ASSERT_TRUE(display_.Started());
        setenv("DISPLAY", display_.Name().c_str(), 1);
        std::filesystem::create_directories(ScreenshotFolder());
    }

    // Starts `binary` with `arguments`; `wrapper` runs in front of it (strace, say).
    void StartBinary(const std::string &binary, const std::string &soundServer,
                     const std::vector<std::string> &wrapper = {},
                     const std::vector<std::string> &moreEnvironment = {},
                     const std::vector<std::string> &arguments = {}) {
        std::vector<std::string> argv = wrapper;
        argv.push_back(binary);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = {
            "DISPLAY=" + display_.Name(), "PULSE_SERVER=" + soundServer,
            "XDG_RUNTIME_DIR=" + runtime_.Path().string(), "HOME=" + home_.Path().string(),
            "XDG_DATA_DIRS=" + ExampleData() + ":/usr/local/share:/usr/share",
            "DBUS_SESSION_BUS_ADDRESS=disabled:"}; // no session bus of its own starts
        environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
        program_ = ChildProcess(argv, environment, {}, log_.Path() / "program.log");
        window_ = WaitForWindow();
    }

    // The designed window, by its title in Danish or English.
    std::string WaitForWindow() {
        std::string id;
        WaitFor(
            [&] {
                id = CommandOutput("xdotool search --name 'Ren og tempereret stemning|Just and tempered tuning' 2>/dev/null | head -n 1");
                return !id.empty();
            },
            30s); // the sanitizer build under strace starts slowly
        while (!id.empty() && id.back() == '\n') {
            id.pop_back();
        }
        return id;
    }

    std::string ProgramLog() const { return ReadFile(log_.Path() / "program.log"); }

    void Screenshot(const std::string &name) {
        CommandOutput("import -window root '" + (ScreenshotFolder() / (name + ".png")).string() + "' 2>/dev/null");
    }

    // A left click at a point of the window's client area.
    void ClickAt(int x, int y) {
        CommandOutput("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                      std::to_string(y) + " click 1");
    }

    // A data folder whose stemning/eksempler are the source's example lessons, where the
    // program looks for installed ones: the program finds them wherever it was built.
    std::string ExampleData() {
        const std::filesystem::path examples = data_.Path() / "stemning" / "eksempler";
        if (!std::filesystem::exists(examples)) {
            std::filesystem::create_directories(examples.parent_path());
            std::filesystem::create_directory_symlink(STEMNING_SOURCE_DIR "/data/eksempler", examples);
        }
        return data_.Path().string();
    }

    PrivateDisplay display_;
    TemporaryFolder runtime_, home_, log_, data_;
    ChildProcess program_;
    std::string window_;
};

} // namespace stemning::testing
