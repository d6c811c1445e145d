/*
 * Starts private PulseAudio or PipeWire servers for tests, records what reaches their null sink
 * and finds a played sound in the recording. StartSoundServer picks the class, whose constructor
 * launches its daemons and waits until they answer; the outcome is kept in started_, so callers
 * must check Started() before use. Tests then play to Address() while a SinkRecorder runs parec on
 * the sink's monitor, and Finish gives the bytes to search with FindRecording. Sockets and logs
 * lie in each object's own temporary folder.
 */
#include "sound_server.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace stemning::testing {
namespace {

// Tells whether something listens on the socket by really connecting, since a killed daemon leaves
// behind a socket file that exists but refuses connections.
bool Accepts(const std::filesystem::path &socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address and a copy one byte shorter than the array keep the path terminated, so a
    // socket path must fit in 107 bytes on Linux.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

void WriteFile(const std::filesystem::path &path, const std::string &text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

void SoundServer::UseInThisProcess() const { setenv("PULSE_SERVER", Address().c_str(), 1); }

// The shell splits `arguments` into words and honours quotes in them, and exec puts pactl in the
// shell's place. The exit status is dropped, so a failed call shows only in the text returned.
std::string SoundServer::Pactl(const std::string &arguments) const {
    TemporaryFolder folder;
    const auto output = folder.Path() / "pactl.out";
    std::vector<std::string> argv = {"sh", "-c", "exec pactl --server='" + Address() + "' " + arguments};
    RunToEnd(argv, {}, std::chrono::seconds(10), output);
    return ReadFile(output);
}

const char *ServerName(ServerKind kind) { return kind == ServerKind::PipeWire ? "PipeWire" : "PulseAudio"; }

std::unique_ptr<SoundServer> StartSoundServer(ServerKind kind) {
    if (kind == ServerKind::PipeWire) {
        return std::make_unique<PrivatePipeWire>();
    }
    return std::make_unique<PrivateSoundServer>();
}

PrivateSoundServer::PrivateSoundServer(Configuration configuration)
    : configuration_(configuration),
      socket_(folder_.Path() / (configuration == Configuration::DebianDefault ? "runtime/native" : "native")) {
    started_ = Launch();
}

bool PrivateSoundServer::Launch() {
    const auto home = folder_.Path().string();
    std::vector<std::string> argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                                     "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
                                     "--log-level=error"};
    if (configuration_ == Configuration::DebianDefault) {
        argv.push_back("--file=/etc/pulse/default.pa"); // its socket lies in the runtime path
    } else {
        argv.push_back("--load=module-null-sink sink_name=null format=u8 rate=11025 channels=1");
        argv.push_back("--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string());
    }
    daemon_ = ChildProcess(
        argv,
        {"XDG_RUNTIME_DIR=" + home, "HOME=" + home, "PULSE_RUNTIME_PATH=" + home + "/runtime",
         "PULSE_STATE_PATH=" + home + "/state", "XDG_CONFIG_HOME=" + home + "/config"},
        {}, folder_.Path() / "daemon.log");
    // The socket file alone does not count as started: the daemon must be alive and accept a
    // connection within ten seconds.
    return WaitFor([this] { return daemon_.Running() && Accepts(socket_); }, std::chrono::seconds(10));
}

// SIGKILL ends even a frozen daemon but gives it no chance to remove its socket file, so the old
// file is cleared before Launch uses the path again; a missing file is no error. Address() stays
// the same, so clients can reconnect without new settings.
bool PrivateSoundServer::Restart() {
    daemon_.Stop(SIGKILL);
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
    started_ = Launch();
    return started_;
}

void PrivateSoundServer::Freeze() { daemon_.Signal(SIGSTOP); }

void PrivateSoundServer::Resume() { daemon_.Signal(SIGCONT); }

PrivateSoundServer::~PrivateSoundServer() {
    daemon_.Signal(SIGCONT); // a frozen daemon could not act on the request to end
    daemon_.Stop(SIGTERM);
}

void PrivateSoundServer::Kill() { daemon_.Stop(SIGKILL); }

std::string PrivateSoundServer::Log() const { return ReadFile(folder_.Path() / "daemon.log"); }

PrivatePipeWire::PrivatePipeWire() { started_ = Launch(); }

std::vector<std::string> PrivatePipeWire::Environment() const {
    const auto root = folder_.Path();
    // No session bus (WirePlumber's overrides below make it do without one), and no display.
    return {"XDG_RUNTIME_DIR=" + (root / "run").string(), "HOME=" + (root / "home").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_STATE_HOME=" + (root / "state").string(), "DBUS_SESSION_BUS_ADDRESS=disabled:",
            "PULSE_SERVER", "DISPLAY", "WAYLAND_DISPLAY"};
}

// Starts the programs in the order they depend on each other: pipewire first, as the others
// connect to its socket, then the session manager and the PulseAudio front end, and last the null
// sink, loaded through that front end. A step that fails returns false at once and leaves the
// programs already started for the destructor to stop.
bool PrivatePipeWire::Launch() {
    const auto root = folder_.Path();
    for (const char *sub : {"run", "home", "state"}) {
        std::filesystem::create_directories(root / sub);
    }
    // XDG_RUNTIME_DIR is meant to be accessible to its owner alone.
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
    WriteFile(root / "config/pipewire/pipewire.conf.d/60-stemning-test.conf",
              "context.properties = {\n"
              "    default.clock.rate = 11025\n"
              "    default.clock.allowed-rates = [ 11025 ]\n"
              "}\n");
    // Sorting after WirePlumber's own 50-* files: no device reservation and no portal, which
    // need a session bus, and no Bluetooth.
    WriteFile(root / "config/wireplumber/main.lua.d/60-stemning-test.lua",
              "alsa_monitor.properties[\"alsa.reserve\"] = false\n"
              "default_access.properties[\"enable-flatpak-portal\"] = false\n");
    WriteFile(root / "config/wireplumber/bluetooth.lua.d/60-stemning-test.lua",
              "bluez_monitor.enabled = false\n");

    const auto env = Environment();
    pipewire_ = ChildProcess({"pipewire"}, env, {}, root / "pipewire.log");
    if (!WaitFor([&] { return std::filesystem::exists(root / "run/pipewire-0"); }, std::chrono::seconds(10))) {
        return false;
    }
    wireplumber_ = ChildProcess({"wireplumber"}, env, {}, root / "wireplumber.log");
    pulse_ = ChildProcess({"pipewire-pulse"}, env, {}, root / "pipewire-pulse.log");
    const bool answers = WaitFor(
        [&] {
            // A zero exit from `pactl info` proves a full exchange over the protocol, which is
            // more than a socket that merely accepts.
            return pulse_.Running() &&
                   RunToEnd({"pactl", "--server=" + Address(), "info"}, {}, std::chrono::seconds(5)) == 0;
        },
        std::chrono::seconds(10));
    if (!answers) {
        return false;
    }
    if (RunToEnd({"pactl", "--server=" + Address(), "load-module", "module-null-sink", "sink_name=null",
                  "rate=11025", "channels=1"}) != 0 ||
        RunToEnd({"pactl", "--server=" + Address(), "set-default-sink", "null"}) != 0) {
        return false;
    }
    // The new sink is the default once the session manager has seen it.
    return WaitFor([&] { return Pactl("get-default-sink").rfind("null", 0) == 0; }, std::chrono::seconds(10));
}

PrivatePipeWire::~PrivatePipeWire() {
    // The two clients of pipewire go first, so that neither loses its server while it is still
    // running.
    pulse_.Stop(SIGTERM);
    wireplumber_.Stop(SIGTERM);
    pipewire_.Stop(SIGTERM);
}

std::string PrivatePipeWire::Log() const {
    std::string log;
    for (const char *name : {"pipewire.log", "wireplumber.log", "pipewire-pulse.log"}) {
        log += std::string("--- ") + name + "\n" + ReadFile(folder_.Path() / name);
    }
    return log;
}

// Needs a server whose sink is named "null". The constructor returns once the first bytes have
// arrived, or after ten seconds without them, so playing can begin with the recording already
// running.
SinkRecorder::SinkRecorder(const SoundServer &server) : output_(folder_.Path() / "sink.raw") {
    parec_ = ChildProcess({"parec", "--server=" + server.Address(), "--device=null.monitor",
                           "--format=u8", "--rate=11025", "--channels=1", "--latency-msec=20",
                           "--raw"},
                          {}, output_, folder_.Path() / "parec.log");
    // The idle sink's monitor delivers silence, so the file grows once recording runs.
    started_ = WaitFor(
        [this] {
            // On failure file_size returns the largest possible value, which would pass `size >
            // 0`; the error code rules that out while the file does not exist yet.
            std::error_code error;
            const auto size = std::filesystem::file_size(output_, error);
            return !error && size > 0;
        },
        std::chrono::seconds(10));
}

// parec is ended before the file is read, so that nothing is still being written to it.
std::vector<std::uint8_t> SinkRecorder::Finish() {
    parec_.Stop(SIGTERM);
    const std::string bytes = ReadFile(output_);
    return {bytes.begin(), bytes.end()};
}

// Tries each number of lost samples in turn, finding the first 256 remaining ones and then
// comparing the whole rest. With played {1,2,3}, recorded {0,2,3,0} and one sample allowed lost,
// the first round finds nothing and the second finds {2,3} at 1, which is returned. The result is
// where the surviving part begins, not how much was lost. An empty `played` gives nothing.
std::optional<std::size_t> FindRecording(const std::vector<std::uint8_t> &recorded,
                                         const std::vector<std::uint8_t> &played,
                                         std::size_t maxLostAtStart) {
    constexpr std::size_t Probe = 256;
    // The earliest place wins: a periodic sound can also stand inside a later, longer one.
    std::optional<std::size_t> earliest;
    for (std::size_t lost = 0; lost <= maxLostAtStart && lost < played.size(); ++lost) {
        const auto rest = played.begin() + static_cast<std::ptrdiff_t>(lost);
        const auto probeEnd = rest + static_cast<std::ptrdiff_t>(std::min(Probe, played.size() - lost));
        // Once a place is known, later rounds search only before it. A search without a match
        // returns `limit`, which ends the inner loop.
        const auto limit = earliest ? recorded.begin() + static_cast<std::ptrdiff_t>(*earliest) : recorded.end();
        for (auto at = std::search(recorded.begin(), limit, rest, probeEnd); at < limit;
             at = std::search(at + 1, limit, rest, probeEnd)) {
            const auto available = static_cast<std::size_t>(recorded.end() - at);
            // The length check must come first: it keeps std::equal from reading past the end of
            // `recorded`.
            if (available >= played.size() - lost && std::equal(rest, played.end(), at)) {
                earliest = static_cast<std::size_t>(at - recorded.begin());
                break;
            }
        }
    }
    return earliest;
}

} // namespace stemning::testing
