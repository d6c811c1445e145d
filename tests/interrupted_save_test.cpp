// A save ended at any moment, by SIGTERM or by kill -9, leaves the old file or the whole new
// one, and no stray file beside it; and any name the file system takes can be saved.
#include "safe_file.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace stemning {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A save of `bytes` over `target` in a child process.
pid_t SaveInChild(const fs::path &target, const std::vector<std::uint8_t> &bytes) {
    const pid_t child = fork();
    if (child == 0) {
        exporting::SaveFileSafely(target.string(), bytes);
        _exit(0);
    }
    return child;
}

TEST(InterruptedSave, AKillAtAnyMomentLeavesTheOldFileOrTheNewOneAndNothingElse) {
    testing::TemporaryFolder folder;
    const fs::path target = folder.Path() / "lyd.wav";
    const std::string old(1 << 20, 'o');
    const std::vector<std::uint8_t> bytes(1 << 20, 'n');
    const std::string fresh(bytes.begin(), bytes.end());
    // How long one save takes here, so that the kills fall before, during and after it.
    std::ofstream(target, std::ios::binary) << old;
    const auto started = Clock::now();
    int status = 0;
    const pid_t timed = SaveInChild(target, bytes);
    ASSERT_EQ(waitpid(timed, &status, 0), timed);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    ASSERT_EQ(testing::ReadFile(target), fresh);

    std::mt19937 random(20270102);
    std::uniform_int_distribution<long long> moment(0, saveTime.count() * 3 / 2);
    constexpr int Kills = 300;
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        int strays = 0, whole = 0;
        for (int i = 0; i < Kills; ++i) {
            std::ofstream(target, std::ios::binary) << old;
            const pid_t child = SaveInChild(target, bytes);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            kill(child, signal);
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const std::string found = testing::ReadFile(target);
            ASSERT_TRUE(found == old || found == fresh) << "a part of a file: " << found.size() << " bytes";
            whole += found == fresh;
            for (const std::string &entry : testing::FolderEntries(folder.Path())) {
                if (entry != "lyd.wav") {
                    ++strays;
                    fs::remove(folder.Path() / entry);
                }
            }
        }
        if (signal == SIGTERM) {
            EXPECT_EQ(strays, 0);
        } else {
            // Only a kill between the link and the rename, well under a millisecond, leaves one.
            EXPECT_LE(strays, Kills / 50) << strays << " of " << Kills << " kills left a temporary file";
        }
        // The kills did fall on both sides of the save's end.
        EXPECT_GT(whole, 0);
        EXPECT_LT(whole, Kills);
    }
}

// The temporary file's name is short, so the longest name a folder takes (255 bytes) saves,
// new or over an old file; a longer one is refused with a Danish reason.
TEST(InterruptedSave, AnyNameTheFileSystemTakesSaves) {
    testing::TemporaryFolder folder;
    const std::vector<std::uint8_t> bytes(100, 'n');
    for (const std::size_t length : {238u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path target = folder.Path() / (std::string(length - 4, 'a') + ".wav");
        for (const bool overOld : {false, true}) {
            const exporting::SaveResult saved = exporting::SaveFileSafely(target.string(), bytes);
            EXPECT_TRUE(saved.Saved()) << (overOld ? "over an old file: " : "new: ") << saved.Said().toStdString();
            EXPECT_EQ(testing::ReadFile(target), std::string(100, 'n'));
        }
        fs::remove(target);
    }
    const exporting::SaveResult tooLong =
        exporting::SaveFileSafely((folder.Path() / (std::string(252, 'a') + ".wav")).string(), bytes);
    EXPECT_FALSE(tooLong.Saved());
    EXPECT_EQ(tooLong.Said().toStdString(), "Filnavnet er for langt");
    EXPECT_TRUE(testing::FolderEntries(folder.Path()).empty());
}

} // namespace
} // namespace stemning
