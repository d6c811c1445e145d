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

bool Accepts(const std::filesystem::path &socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

PrivateSoundServer::PrivateSoundServer() : socket_(folder_.Path() / "native") { started_ = Launch(); }

bool PrivateSoundServer::Launch() {
    const auto home = folder_.Path().string();
    daemon_ = ChildProcess(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
         "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
         "--log-level=error",
         "--load=module-null-sink sink_name=null format=u8 rate=11025 channels=1",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()},
        {"XDG_RUNTIME_DIR=" + home, "HOME=" + home, "PULSE_RUNTIME_PATH=" + home + "/runtime",
         "PULSE_STATE_PATH=" + home + "/state", "XDG_CONFIG_HOME=" + home + "/config"},
        {}, folder_.Path() / "daemon.log");
    return WaitFor([this] { return daemon_.Running() && Accepts(socket_); }, std::chrono::seconds(10));
}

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

void PrivateSoundServer::UseInThisProcess() const { setenv("PULSE_SERVER", Address().c_str(), 1); }

void PrivateSoundServer::Kill() { daemon_.Stop(SIGKILL); }

std::string PrivateSoundServer::Log() const { return ReadFile(folder_.Path() / "daemon.log"); }

SinkRecorder::SinkRecorder(const PrivateSoundServer &server) : output_(folder_.Path() / "sink.raw") {
    parec_ = ChildProcess({"parec", "--server=" + server.Address(), "--device=null.monitor",
                           "--format=u8", "--rate=11025", "--channels=1", "--latency-msec=20",
                           "--raw"},
                          {}, output_, folder_.Path() / "parec.log");
    // The idle sink's monitor delivers silence, so the file grows once recording runs.
    started_ = WaitFor(
        [this] {
            std::error_code error;
            const auto size = std::filesystem::file_size(output_, error);
            return !error && size > 0;
        },
        std::chrono::seconds(10));
}

std::vector<std::uint8_t> SinkRecorder::Finish() {
    parec_.Stop(SIGTERM);
    const std::string bytes = ReadFile(output_);
    return {bytes.begin(), bytes.end()};
}

std::optional<std::size_t> FindRecording(const std::vector<std::uint8_t> &recorded,
                                         const std::vector<std::uint8_t> &played,
                                         std::size_t maxLostAtStart) {
    constexpr std::size_t Probe = 256;
    for (std::size_t lost = 0; lost <= maxLostAtStart && lost < played.size(); ++lost) {
        const auto rest = played.begin() + static_cast<std::ptrdiff_t>(lost);
        const auto probeEnd = rest + static_cast<std::ptrdiff_t>(std::min(Probe, played.size() - lost));
        for (auto at = std::search(recorded.begin(), recorded.end(), rest, probeEnd);
             at != recorded.end(); at = std::search(at + 1, recorded.end(), rest, probeEnd)) {
            const auto available = static_cast<std::size_t>(recorded.end() - at);
            if (available >= played.size() - lost && std::equal(rest, played.end(), at)) {
                return static_cast<std::size_t>(at - recorded.begin());
            }
        }
    }
    return std::nullopt;
}

} // namespace stemning::testing
