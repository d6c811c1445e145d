#pragma once

#include "processes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stemning::testing {

// A private sound server that speaks the PulseAudio protocol, with a null sink named "null"
// as its default sink, in a temporary folder. Its socket is the only way in; nothing of the
// user's own sound setup is touched.
class SoundServer {
public:
    virtual ~SoundServer() = default;
    virtual bool Started() const = 0;
    virtual std::string Address() const = 0;
    virtual std::string Log() const = 0;
    // Points this process's sound output at the server.
    void UseInThisProcess() const;
    // Runs pactl against the server and returns what it printed.
    std::string Pactl(const std::string &arguments) const;
};

enum class ServerKind { PulseAudio, PipeWire };
const char *ServerName(ServerKind kind);
std::unique_ptr<SoundServer> StartSoundServer(ServerKind kind);

// A private PulseAudio daemon with one null sink in u8, 11025 Hz, mono; or, with
// DebianDefault, as Debian's own /etc/pulse/default.pa sets it up on a machine without a
// sound card: only its "auto_null" sink, which reports about 2 s of latency.
class PrivateSoundServer : public SoundServer {
public:
    enum class Configuration { TestSink, DebianDefault };
    explicit PrivateSoundServer(Configuration configuration = Configuration::TestSink);
    ~PrivateSoundServer() override;

    bool Started() const override { return started_; }
    std::string Address() const override { return "unix:" + socket_.string(); }
    pid_t Pid() { return daemon_.Pid(); }
    // Ends the daemon at once, as a crash would.
    void Kill();
    // Starts the daemon again on the same socket.
    bool Restart();
    // Freezes the daemon: it keeps its connections but answers nothing; Resume thaws it.
    void Freeze();
    void Resume();
    std::string Log() const override;

private:
    bool Launch();

    TemporaryFolder folder_;
    Configuration configuration_;
    std::filesystem::path socket_;
    ChildProcess daemon_;
    bool started_ = false;
};

// A private, headless PipeWire (pipewire, wireplumber, pipewire-pulse) with its graph fixed at
// 11025 Hz, so that what the null sink's monitor gives back is exactly what was played.
class PrivatePipeWire : public SoundServer {
public:
    PrivatePipeWire();
    ~PrivatePipeWire() override;

    bool Started() const override { return started_; }
    std::string Address() const override { return "unix:" + (folder_.Path() / "run/pulse/native").string(); }
    std::string Log() const override;

private:
    bool Launch();
    std::vector<std::string> Environment() const;

    TemporaryFolder folder_;
    ChildProcess pipewire_, wireplumber_, pulse_; // stopped in reverse order
    bool started_ = false;
};

// Records the null sink's monitor with parec while it lives. The null sink keeps the pace of a
// real device (small blocks, drains that end with the sound) only while something records it,
// so tests that play through the server keep one running.
class SinkRecorder {
public:
    explicit SinkRecorder(const SoundServer &server);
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
