#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace stemning::testing {

// A child process that dies with the test process and is stopped by its PID.
class ChildProcess {
public:
    ChildProcess() = default;
    // Starts `argv` with `environment` added to the test's own; output goes to `outputFile`
    // (standard output) and `errorFile` (standard error), or nowhere when empty.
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

private:
    pid_t pid_ = -1;
};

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

