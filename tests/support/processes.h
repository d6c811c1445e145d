#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace stemning::testing {

// A child process that dies with the test process and is stopped by its PID.
class ChildProcess {
public:
    ChildProcess() = default;
    // Starts `argv` with `environment` added to the test's own (an entry without "=" removes
    // that variable); output goes to `outputFile` (standard output) and `errorFile` (standard
    // error), or nowhere when empty.
    ChildProcess(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                 const std::filesystem::path &outputFile = {},
                 const std::filesystem::path &errorFile = {});
    ChildProcess(ChildProcess &&other) noexcept;
    ChildProcess &operator=(ChildProcess &&other) noexcept;
    ~ChildProcess();

    pid_t Pid() const { return pid_; }
    bool Running();
    void Signal(int signal);
    // Sends `signal`, waits up to `grace` for the exit, then kills.
    void Stop(int signal, std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
    // Stops the process and everything it started in its process group, such as the services
    // a bus daemon activates, which leave their parent but keep its group.
    void StopGroup(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
    // Waits up to `limit` for the process to end by itself; its exit status, or -1 when it
    // was still running (it is then killed) or did not exit normally.
    int Wait(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs `argv` to its end (at most `limit`) and returns its exit status, or -1.
int RunToEnd(const std::vector<std::string> &argv, const std::vector<std::string> &environment = {},
             std::chrono::milliseconds limit = std::chrono::milliseconds(10000),
             const std::filesystem::path &outputFile = {});

// A fresh temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole of a file, or an empty text when it cannot be read.
std::string ReadFile(const std::filesystem::path &path);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path &path);
// The names of what a folder holds, sorted: to see that nothing was left behind or replaced.
std::vector<std::string> FolderEntries(const std::filesystem::path &folder);

// Waits until `ready` holds or `limit` passes; returns whether it held.
template <typename Condition>
bool WaitFor(Condition ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace stemning::testing

