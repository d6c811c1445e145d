/*
 * Starts child processes with fork and exec, and ends them by signal, first politely and then with
 * SIGKILL. A positive pid_ means a child that has not been reaped; Running() does the reaping and
 * stores the exit status, and the waiting and stopping methods are built on polling it. The rest
 * are small helpers for files and temporary folders.
 */
#include "processes.h"

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace stemning::testing {
namespace {

void RedirectTo(int fd, const std::filesystem::path &file) {
    const int target = open(file.empty() ? "/dev/null" : file.c_str(),
                            file.empty() ? O_WRONLY : (O_WRONLY | O_CREAT | O_TRUNC), 0644);
    if (target >= 0) {
        dup2(target, fd);
        close(target);
    }
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv,
                           const std::vector<std::string> &environment,
                           const std::filesystem::path &outputFile,
                           const std::filesystem::path &errorFile) {
    // These pointers borrow from argv's strings, which stay alive until exec; argv must hold at
    // least the program's name.
    std::vector<char *> args;
    for (const auto &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // Never outlive the test, even when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent PID reveals that.
        if (getppid() != parent) {
            _exit(127);
        }
        // Makes the child leader of its own group, so that StopGroup can reach its descendants
        // through -pid without hitting the test.
        setpgid(0, 0);
        RedirectTo(STDIN_FILENO, {});
        RedirectTo(STDOUT_FILENO, outputFile);
        RedirectTo(STDERR_FILENO, errorFile);
        for (const auto &variable : environment) {
            if (variable.find('=') == std::string::npos) {
                unsetenv(variable.c_str());
            } else {
                putenv(const_cast<char *>(variable.c_str()));
            }
        }
        execvp(args[0], args.data());
        // Reached only when exec fails; _exit skips the exit handlers and stream buffers copied
        // from the test.
        _exit(127);
    }
}

ChildProcess::ChildProcess(ChildProcess &&other) noexcept : pid_(other.pid_), status_(other.status_) {
    // Only one object may own the PID, or the child would be signalled twice.
    other.pid_ = -1;
}

ChildProcess &ChildProcess::operator=(ChildProcess &&other) noexcept {
    if (this != &other) {
        Stop(SIGTERM);
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() { Stop(SIGTERM); }

bool ChildProcess::Running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once reaped, the PID may be reused by the system, so it is forgotten at once. Death by a
        // signal is stored as -1.
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

void ChildProcess::StopGroup(std::chrono::milliseconds grace) {
    if (pid_ <= 0) {
        return;
    }
    // Kept in a local because Running() resets pid_ while the rest of the group may still be
    // alive.
    const pid_t group = pid_;
    kill(-group, SIGTERM);
    WaitFor(
        [&] {
            Running(); // reaps the leader once it has ended
            // Signal 0 only probes: it fails once the group has no members. An unreaped leader
            // would still count, hence the call above.
            return kill(-group, 0) != 0;
        },
        grace);
    kill(-group, SIGKILL);
    Stop(SIGKILL);
}

int ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (!WaitFor([this] { return !Running(); }, limit)) {
        Stop(SIGKILL);
        return -1;
    }
    return status_;
}

int RunToEnd(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
             std::chrono::milliseconds limit, const std::filesystem::path &outputFile) {
    ChildProcess child(argv, environment, outputFile);
    return child.Wait(limit);
}

void ChildProcess::Signal(int signal) {
    if (Running()) {
        kill(pid_, signal);
    }
}

void ChildProcess::Stop(int signal, std::chrono::milliseconds grace) {
    if (!Running()) {
        return;
    }
    kill(pid_, signal);
    if (!WaitFor([this] { return !Running(); }, grace)) {
        kill(pid_, SIGKILL);
        // SIGKILL can't be ignored, so this blocking wait only collects the child and leaves no
        // zombie.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path &path) {
    const std::string text = ReadFile(path);
    return {text.begin(), text.end()};
}

std::vector<std::string> FolderEntries(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "stemning-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace stemning::testing
