// F1 in the installed program, and in the program run from its build folder: with a screen
// reader running, the HTML guide opens in the desktop's browser, where its headings, links and
// pictures are read; without one, the guide's own window opens beside the main window, as always.
#include "support/accessibility.h"
#include "support/program_fixture.h"
#include "support/screen_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutput;
namespace fs = std::filesystem;

class InstalledGuide : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The program and its guide, in every language, where the package puts them, under one
        // prefix.
        fs::create_directories(prefix_.Path() / "bin");
        fs::copy_file(STEMNING_BINARY, Program());
        const fs::path guide = prefix_.Path() / "share/doc/stemning/vejledning";
        fs::create_directories(guide);
        fs::copy(STEMNING_GUIDE_FOLDER, guide, fs::copy_options::recursive);
        // The desktop's browser: a stand-in that notes the address it is handed.
        const fs::path browser = home_.Path() / "browser.sh";
        std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> '" << Opened().string() << "'\n";
        fs::permissions(browser, fs::perms::owner_all);
        fs::create_directories(home_.Path() / ".local/share/applications");
        std::ofstream(home_.Path() / ".local/share/applications/browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Browser\nExec=" << browser.string()
            << " %u\nMimeType=text/html;\n";
        fs::create_directories(home_.Path() / ".config");
        std::ofstream(home_.Path() / ".config/mimeapps.list") << "[Default Applications]\ntext/html=browser.desktop\n";
        browserEnvironment_ = {"BROWSER=" + browser.string(), "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    }

    fs::path Program() const { return prefix_.Path() / "bin/stemning"; }
    fs::path Opened() const { return home_.Path() / "opened.txt"; }
    bool GuideWindowShown() const { return !CommandOutput("xdotool search --name '^Vejledning$'").empty(); }

    void PressF1() {
        CommandOutput("xdotool windowfocus --sync " + window_ + " key F1");
        std::this_thread::sleep_for(1500ms);
    }

    // Starts `binary` with a screen reader running and the stand-in browser as the desktop's,
    // presses F1, and gives back what the browser was handed.
    std::string OpenedByF1WithAScreenReader(const std::string &binary, const std::vector<std::string> &locale = {}) {
        bus_ = std::make_unique<testing::PrivateSessionBus>();
        EXPECT_TRUE(bus_->Started());
        std::vector<std::string> environment = bus_->ProgramEnvironment();
        environment.insert(environment.end(), browserEnvironment_.begin(), browserEnvironment_.end());
        environment.insert(environment.end(), locale.begin(), locale.end());
        orca_ = std::make_unique<testing::PrivateScreenReader>(*bus_, display_.Name());
        EXPECT_TRUE(orca_->Started()) << orca_->Errors();
        StartBinary(binary, "unix:/nonexistent", {}, environment);
        EXPECT_FALSE(window_.empty()) << ProgramLog();
        PressF1();
        return testing::ReadFile(Opened());
    }

    testing::TemporaryFolder prefix_;
    std::vector<std::string> browserEnvironment_;
    std::unique_ptr<testing::PrivateSessionBus> bus_;
    std::unique_ptr<testing::PrivateScreenReader> orca_; // gone before its bus
};

TEST_F(InstalledGuide, WithAScreenReaderF1OpensItInTheDesktopsBrowser) {
    const std::string opened = OpenedByF1WithAScreenReader(Program().string());
    EXPECT_NE(opened.find("share/doc/stemning/vejledning/index.html"), std::string::npos) << opened << ProgramLog();
    EXPECT_FALSE(GuideWindowShown());
}

// In English, the English guide; in German, which it has no guide for, the Danish one.
TEST_F(InstalledGuide, WithAScreenReaderF1OpensTheGuideInTheWindowsLanguage) {
    const std::string english = OpenedByF1WithAScreenReader(Program().string(), {"LANG=en_GB.UTF-8"});
    EXPECT_NE(english.find("share/doc/stemning/vejledning/en/index.html"), std::string::npos) << english << ProgramLog();
}

TEST_F(InstalledGuide, WithAScreenReaderInALanguageWithoutAGuideF1OpensTheDanishOne) {
    const std::string german = OpenedByF1WithAScreenReader(Program().string(), {"LANG=de_DE.UTF-8"});
    EXPECT_NE(german.find("share/doc/stemning/vejledning/index.html"), std::string::npos) << german << ProgramLog();
}

// Run from its build folder, the program finds the build's copy of the guide the same way.
TEST_F(InstalledGuide, FromItsBuildFolderWithAScreenReaderF1OpensItInTheBrowserToo) {
    const std::string opened = OpenedByF1WithAScreenReader(STEMNING_BINARY);
    const std::string buildGuide =
        fs::canonical(fs::path(STEMNING_BINARY).parent_path() / "../share/doc/stemning/vejledning/index.html").string();
    EXPECT_NE(opened.find(buildGuide), std::string::npos) << opened << ProgramLog();
    EXPECT_FALSE(GuideWindowShown());
}

TEST_F(InstalledGuide, WithoutAScreenReaderF1OpensTheGuidesOwnWindow) {
    StartBinary(Program().string(), "unix:/nonexistent", {}, browserEnvironment_);
    ASSERT_FALSE(window_.empty()) << ProgramLog();
    PressF1();
    EXPECT_TRUE(GuideWindowShown());
    EXPECT_FALSE(fs::exists(Opened()));
}

} // namespace
} // namespace stemning
