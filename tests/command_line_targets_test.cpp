// Where the command line saves a sound: a full disk, devices, FIFOs, links, standard output,
// names that are not text, and the options that only print.
#include "presets.h"
#include "render_and_play.h"
#include "support/processes.h"
#include "support/run_program.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace stemning {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadBytes;
using testing::RunProgram;

// The sound that --duration-ms `ms` saves, with every other option left at its start value.
std::vector<std::uint8_t> Sound(int ms) {
    // Built in the test's own process, this image is compared byte for byte with what the program
    // saves. The 60 and 440 must match the program's start values for volume and frequency, or the
    // comparisons fail.
    return BuildWaveImage(ms, 60, 440, Voicing{PresetTable(PureSinePositions), ModeTone});
}

TEST(CommandLineOnAFullDisk, FailsWithTheSystemsReasonAndKeepsTheOldFileByteForByte) {
    struct Case {
        const char *what;
        std::uintmax_t room; // left on the disk before the save
        int ms;              // 10 ms: 156 bytes; 2000 ms: 22 KiB, more than a write buffer
        bool overOldFile;
        bool fits;
    };
    // The image of 156 bytes is a 46-byte header and 110 samples, and fits in 8192 bytes; the 22
    // KiB one does not, so that save can run out of room after part of the sound is written. With
    // no room left, even the short one must fail.
    const Case cases[] = {
        {"a short sound, new file, full disk", 0, 10, false, false},
        {"a short sound over an old file, full disk", 0, 10, true, false},
        {"a long sound, new file, 8 KiB left", 8192, 2000, false, false},
        {"a long sound over an old file, 8 KiB left", 8192, 2000, true, false},
        {"a short sound with room for it", 8192, 10, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own disk, so files and filler from one case cannot change the room in
        // the next.
        testing::SmallDisk disk;
        if (!disk.Mounted()) {
            // GTEST_SKIP returns from the whole test, so the remaining cases are not tried either.
            GTEST_SKIP() << "mounting a small disk needs root";
        }
        const fs::path target = disk.Path() / "old.wav";
        // The old sound lasts 500 ms, a length no case saves, so its bytes cannot be mistaken for
        // a new image.
        const std::vector<std::uint8_t> old = Sound(500);
        if (c.overOldFile) {
            ASSERT_EQ(RunProgram({"--save-wav", target.string(), "--duration-ms", "500"}).status, 0);
        }
        // The disk is filled only after the old file is saved, since that save needs room of its
        // own.
        disk.FillLeaving(c.room);
        const testing::Outcome run = RunProgram({"--save-wav", target.string(), "--duration-ms", std::to_string(c.ms)});
        if (c.fits) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(ReadBytes(target), Sound(c.ms));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "stemning: cannot save '" + target.string() + "': No space left on device\n");
            if (c.overOldFile) {
                EXPECT_EQ(ReadBytes(target), old);
            } else {
                EXPECT_FALSE(fs::exists(target));
            }
        }
        // No temporary file is left: only the filler and the old file, if any.
        std::vector<std::string> expected = {".filler"};
        // Comparing vectors takes order into account, so .filler has to stand before old.wav.
        if (c.overOldFile) {
            expected.push_back("old.wav");
        }
        EXPECT_EQ(testing::FolderEntries(disk.Path()), expected);
    }
}

TEST(CommandLineTargets, DevicesAndFifosAreWrittenToAndStayWhatTheyAre) {
    testing::TemporaryFolder folder;
    // A FIFO read by another program, directly and through a link.
    const fs::path fifo = folder.Path() / "lyd.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = folder.Path() / "link-til-fifo";
    fs::create_symlink(fifo, link);
    for (const fs::path &target : {fifo, link}) {
        SCOPED_TRACE(target.string());
        const fs::path received = folder.Path() / "received";
        // The reader starts first because opening a FIFO for writing normally waits until someone
        // has it open for reading. It opens the FIFO itself in both rounds; only the program goes
        // through the link.
        testing::ChildProcess reader({"cat", fifo.string()}, {}, received);
        EXPECT_EQ(RunProgram({"--save-wav", target.string(), "--duration-ms", "100"}).status, 0);
        // cat ends when the last writer closes the FIFO, so waiting for it makes the received file
        // complete before it is read. The limit keeps a program that never opens the FIFO from
        // hanging the test.
        EXPECT_EQ(reader.Wait(10s), 0);
        EXPECT_EQ(ReadBytes(received), Sound(100));
        EXPECT_TRUE(fs::is_fifo(fifo));
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // A character device, and a link to one; a full device says so.
    const fs::path toNull = folder.Path() / "link-til-null";
    fs::create_symlink("/dev/null", toNull);
    for (const char *device : {"/dev/null", toNull.c_str()}) {
        SCOPED_TRACE(device);
        // Saving by renaming a temporary file over the target would replace the link, or the
        // device itself when run as root; the two checks after this would show it.
        EXPECT_EQ(RunProgram({"--save-wav", device}).status, 0);
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        EXPECT_TRUE(fs::is_symlink(toNull));
    }
    // Every write to /dev/full fails with "No space left on device", so the program must notice
    // the error even if it only appears when buffered data is flushed.
    const testing::Outcome full = RunProgram({"--save-wav", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "stemning: cannot save '/dev/full': No space left on device\n");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(CommandLineTargets, OtherKindsOfFileAreRefusedInOneLine) {
    testing::TemporaryFolder folder;
    const fs::path socketPath = folder.Path() / "sokkel";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is enough to create the socket file; nothing needs to listen on it. The file
    // outlives the descriptor, and the folder listing below expects it as the only entry.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    struct Case {
        fs::path target;
        const char *reason;
    };
    const Case cases[] = {{folder.Path(), "Is a directory"}, {socketPath, "not a regular file"}};
    for (const Case &c : cases) {
        const testing::Outcome run = RunProgram({"--save-wav", c.target.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "stemning: cannot save '" + c.target.string() + "': " + c.reason + "\n");
    }
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"sokkel"});
    close(fd);
}

TEST(CommandLineTargets, ALinkToARegularFileHasItsTargetReplaced) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.Path() / "lyd.wav";
    std::ofstream(file) << "old";
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so the later
    // check can tell kept permissions from default ones.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = folder.Path() / "genvej.wav";
    fs::create_symlink(file, link);
    ASSERT_EQ(RunProgram({"--save-wav", link.string(), "--duration-ms", "50"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(file), Sound(50));
    // The replaced file keeps the old one's permissions.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(testing::FolderEntries(folder.Path()), (std::vector<std::string>{"genvej.wav", "lyd.wav"}));
}

TEST(CommandLineTargets, DashIsStandardOutputButNeverATerminal) {
    testing::TemporaryFolder folder;
    const fs::path out = folder.Path() / "out";
    // The third argument sends the program's standard output to a file, so the bytes can be
    // compared with the expected image.
    const testing::Outcome piped = RunProgram({"--save-wav", "-", "--duration-ms", "80"}, {}, out);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(ReadBytes(out), Sound(80));
    // sox reads it from a pipe.
    EXPECT_EQ(testing::RunToEnd({"sh", "-c", std::string(STEMNING_BINARY) + " --save-wav - | sox -t wav - -n stat"}),
              0);

    // This opens the controlling side of a pseudo-terminal; O_NOCTTY keeps it from becoming the
    // test's own terminal. grantpt and unlockpt must both succeed before the other side can be
    // opened.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // ptsname gives the path of the terminal side, which becomes the program's standard output.
    // The controlling side stays open until the run is over, since closing it would hang up the
    // terminal.
    const testing::Outcome refused = RunProgram({"--save-wav", "-"}, {}, ptsname(terminal));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "stemning: cannot save '-': standard output is a terminal; send it to a file or a program\n");
    close(terminal);
}

TEST(CommandLineTargets, NamesAreKeptAsGivenAndMessagesStayOnOneLine) {
    testing::TemporaryFolder folder;
    // The bytes 0xff and 0xfe never occur in UTF-8, so converting the name to text on the way
    // would fail or save under another name. The dot ends the hexadecimal escape.
    const std::string name = folder.Path().string() + "/\xff\xfe.wav"; // not UTF-8
    ASSERT_EQ(RunProgram({"--save-wav", name, "--duration-ms", "20"}).status, 0);
    EXPECT_EQ(ReadBytes(name), Sound(20));
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"\xff\xfe.wav"});

    // The folder "mangler" does not exist, so the save fails and the name gets into the message.
    // There the newline, tab and escape byte must appear as the visible sequences \n, \t and \x1b,
    // which keeps the message on one line.
    const std::string odd = folder.Path().string() + "/mangler/a\nb\tc\x1b.wav";
    const testing::Outcome run = RunProgram({"--save-wav", odd});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "stemning: cannot save '" + folder.Path().string() +
                           "/mangler/a\\nb\\tc\\x1b.wav': No such file or directory\n");
}

TEST(CommandLineTargets, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char *option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // Ignoring the result of the final flush would let the program exit with 0 here although
        // nothing was printed.
        const testing::Outcome run = RunProgram({option}, {}, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "stemning: cannot write to standard output: No space left on device\n");
    }
}

} // namespace
} // namespace stemning
