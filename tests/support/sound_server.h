#pragma once

#include "processes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stemning::testing {

// A private PulseAudio daemon with one null sink in u8, 11025 Hz, mono, in a temporary folder.
// Its native socket is the only way in; nothing of the user's own sound setup is touched.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();

    bool Started() const { return started_; }
    std::string Address() const { return "unix:" + socket_.string(); }
    pid_t Pid() { return daemon_.Pid(); }
    // Points this process's sound output at the server.
    void UseInThisProcess() const;
    // Ends the daemon at once, as a crash would.
    void Kill();
    // Starts the daemon again on the same socket.
    bool Restart();
    // Freezes the daemon: it keeps its connections but answers nothing; Resume thaws it.
    void Freeze();
    void Resume();
    std::string Log() const;

private:
    bool Launch();

    TemporaryFolder folder_;
    std::filesystem::path socket_;
    ChildProcess daemon_;
    bool started_ = false;
};

// Records the null sink's monitor with parec while it lives. The null sink keeps the pace of a
// real device (small blocks, drains that end with the sound) only while something records it,
// so tests that play through the server keep one running.
class SinkRecorder {
public:
    explicit SinkRecorder(const PrivateSoundServer &server);
    bool Started() const { return started_; }
    // Stops recording and returns every byte recorded.
    std::vector<std::uint8_t> Finish();

private:
    TemporaryFolder folder_;
    std::filesystem::path output_;
    ChildProcess parec_;
    bool started_ = false;
};

// Where `played` stands in `recorded`, allowing up to `maxLostAtStart` samples missing at its
// start; nothing when it is not there whole.
std::optional<std::size_t> FindRecording(const std::vector<std::uint8_t> &recorded,
                                         const std::vector<std::uint8_t> &played,
                                         std::size_t maxLostAtStart);

} // namespace stemning::testing
