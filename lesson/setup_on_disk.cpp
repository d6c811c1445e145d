// A setup read from a path: only from a regular file, never held up by a FIFO or a device.
#include "setup_file.h"
#include "system_reason.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stemning::lesson {
namespace {

ReadOutcome Unreadable(int error) {
    SetupProblem problem{SetupProblem::Unreadable, {}, {}};
    problem.error = error;
    return {std::nullopt, problem};
}

// Up to `limit` bytes of an open file, every read checked.
std::optional<std::string> ReadUpTo(int fd, std::int64_t limit, int &error) {
    std::string bytes;
    char buffer[65536];
    while (static_cast<std::int64_t>(bytes.size()) < limit) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

} // namespace

ReadOutcome ReadSetupFile(const std::string &path) {
    // Opened without waiting, so that a FIFO with no writer cannot hold the program up; then
    // checked to be a regular file before anything is read from it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno == EISDIR ? ReadOutcome{std::nullopt, {SetupProblem::Folder, {}, {}}} : Unreadable(errno);
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat found {};
    if (fstat(fd, &found) != 0) {
        return Unreadable(errno);
    }
    if (S_ISDIR(found.st_mode)) {
        return {std::nullopt, {SetupProblem::Folder, {}, {}}};
    }
    if (!S_ISREG(found.st_mode)) {
        return Unreadable(NotARegularFile);
    }
    if (found.st_size > LargestSetupFile) {
        return {std::nullopt, {SetupProblem::TooLarge, {}, {}}};
    }
    // One byte more than allowed tells a file that grew from one that fits.
    int error = 0;
    const std::optional<std::string> json = ReadUpTo(fd, LargestSetupFile + 1, error);
    if (!json) {
        return Unreadable(error);
    }
    return ReadSetup(*json);
}

} // namespace stemning::lesson
