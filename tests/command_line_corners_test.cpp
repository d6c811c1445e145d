// Files the command line must neither hang on, nor replace, nor leave behind: a lesson that is
// a FIFO or cannot be read, a read-only target, a link to nothing, a closed standard output.
#include "support/processes.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace stemning {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::RunProgram;

// A lesson that is no regular file, or whose reading fails, is refused at once with the reason.
TEST(CommandLineLessons, AFifoOrAnUnreadableFileIsRefusedAtOnce) {
    testing::TemporaryFolder folder;
    const fs::path fifo = folder.Path() / "ingen-skriver.stemning";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        fs::path lesson;
        const char *reason;
    };
    const Case cases[] = {
        {fifo, "cannot read the file (not a regular file)"},
        {"/dev/zero", "cannot read the file (not a regular file)"},
        {"/proc/self/mem", "cannot read the file (Input/output error)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lesson);
        const auto started = std::chrono::steady_clock::now();
        const testing::Outcome run =
            RunProgram({"--save-wav", (folder.Path() / "lyd.wav").string(), "--setup", c.lesson.string()});
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "stemning: cannot open '" + c.lesson.string() + "': " + c.reason + "\n");
    }
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"ingen-skriver.stemning"});
}

// A file the user may not write is refused as cp refuses it, even where the folder would let a
// rename replace it. Root may write any file, so the program runs as nobody here.
TEST(CommandLineTargets, AReadOnlyFileOfAWritableFolderIsRefusedAndKept) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "running the program as another user needs root";
    }
    testing::TemporaryFolder folder;
    const fs::path target = folder.Path() / "laast.wav";
    std::ofstream(target) << "old";
    ASSERT_EQ(chown(folder.Path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const testing::Outcome run = RunProgram({"--save-wav", target.string(), "--duration-ms", "50"}, asNobody);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "stemning: cannot save '" + target.string() + "': Permission denied\n");
    EXPECT_EQ(testing::ReadFile(target), "old");
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"laast.wav"});
    // A file beside it, new, is saved as ever.
    EXPECT_EQ(RunProgram({"--save-wav", (folder.Path() / "ny.wav").string(), "--duration-ms", "50"}, asNobody).status,
              0);
}

TEST(CommandLineTargets, ALinkToNothingIsRefusedAndStaysALink) {
    testing::TemporaryFolder folder;
    const fs::path link = folder.Path() / "genvej.wav";
    fs::create_symlink(folder.Path() / "mangler.wav", link);
    const testing::Outcome run = RunProgram({"--save-wav", link.string(), "--duration-ms", "50"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "stemning: cannot save '" + link.string() + "': not writing through a symbolic link that points to nothing\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"genvej.wav"});
}

// With standard output closed, "-" is refused rather than written into whatever file the
// program opened first.
TEST(CommandLineTargets, DashWithStandardOutputClosedIsRefused) {
    testing::TemporaryFolder folder;
    const fs::path said = folder.Path() / "said";
    const int status = testing::RunToEnd(
        {"sh", "-c", std::string(STEMNING_BINARY) + " --save-wav - --duration-ms 50 >&- 2>" + said.string()},
        {"LANG=en_GB.UTF-8", "LANGUAGE", "LC_ALL", "LC_MESSAGES"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(testing::ReadFile(said), "stemning: cannot save '-': standard output is closed\n");
}

} // namespace
} // namespace stemning
