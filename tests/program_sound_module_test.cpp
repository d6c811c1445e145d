// The real program and its sound module (stemning-audio.so, which holds libpulse and
// libsndfile): loaded once the window is up without waiting for a click, and, where it is
// missing, sound fails with a line that says so while the window goes on.
#include "support/processes.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace stemning {
namespace {

using namespace std::chrono_literals;

std::string MapsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramSoundModule : public testing::ProgramTest {};

TEST_F(ProgramSoundModule, IsLoadedOnceTheWindowIsUpBeforeAnyClick) {
    StartBinary(STEMNING_BINARY, "unix:/nonexistent/socket");
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    // Loaded from the checked bytes, held in a memory file of their own.
    EXPECT_TRUE(testing::WaitFor([&] { return MapsOf(program_.Pid()).find("memfd:stemning-audio") != std::string::npos; },
                                 5000ms));
    EXPECT_NE(MapsOf(program_.Pid()).find("libpulse"), std::string::npos);
    EXPECT_TRUE(program_.Running());
}

TEST_F(ProgramSoundModule, WhenMissingSoundFailsWithALineAndTheWindowGoesOn) {
    const testing::TemporaryFolder folder; // the program alone, without its module beside it
    const std::string alone = testing::ProgramAloneIn(folder.Path(), STEMNING_BINARY);
    StartBinary(alone, "unix:/nonexistent/socket");
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    ClickAt(512 + 52, 248 + 12); // "Ren treklang"
    const std::string expected =
        "stemning: sound not played: the program's sound module (stemning-audio.so) is not installed\n";
    EXPECT_TRUE(testing::WaitFor([&] { return ProgramLog().find(expected) != std::string::npos; }, 5000ms))
        << ProgramLog();
    EXPECT_TRUE(program_.Running());

    // The command line's analysis reads its file through the module too.
    const testing::TemporaryFolder logs;
    testing::ChildProcess analyse({alone, "--analyse", STEMNING_SOURCE_DIR "/data/guide/vindue.png"},
                                  {"DISPLAY", "WAYLAND_DISPLAY"}, logs.Path() / "out", logs.Path() / "err");
    EXPECT_EQ(analyse.Wait(10s), 1);
    const std::string said = testing::ReadFile(logs.Path() / "err");
    EXPECT_NE(said.find("the program's sound module (stemning-audio.so) is not installed"), std::string::npos) << said;
}

// A module that is not the one the program was built with (cut short, one byte changed, one
// byte more) is never run: one Danish line says so, and the window goes on without sound.
TEST_F(ProgramSoundModule, ADamagedModuleIsRefusedWithADanishLineAndTheWindowGoesOn) {
    const std::string built = testing::ReadFile(std::filesystem::path(STEMNING_BINARY).parent_path() / "stemning-audio.so");
    ASSERT_GT(built.size(), 10000u);
    std::string altered = built;
    altered[altered.size() / 2] ^= 0x5a;
    std::string longer = built;
    longer += '\0';
    const struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"cut in half", built.substr(0, built.size() / 2)},
        {"cut short by a page", built.substr(0, built.size() - 4096)},
        {"one byte altered", altered},
        {"one byte longer", longer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TemporaryFolder folder;
        const std::string program = testing::ProgramAloneIn(folder.Path(), STEMNING_BINARY);
        std::ofstream(folder.Path() / "stemning-audio.so", std::ios::binary) << c.bytes;
        StartBinary(program, "unix:/nonexistent/socket");
        ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
        ClickAt(512 + 52, 248 + 12); // "Ren treklang"
        const std::string expected = "stemning: lyd ikke spillet: lydmodulet " + (folder.Path() / "stemning-audio.so").string() +
                                     " er beskadiget eller hører til en anden udgave af programmet\n";
        EXPECT_TRUE(testing::WaitFor([&] { return ProgramLog().find(expected) != std::string::npos; }, 5000ms))
            << ProgramLog();
        EXPECT_EQ(MapsOf(program_.Pid()).find("stemning-audio"), std::string::npos) << "the module was loaded";
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(program_.Running());
        program_.Stop(SIGTERM);
    }
}

} // namespace
} // namespace stemning
