/*
 * Runs a headless weston in a temporary folder, gives programs the environment to connect to it,
 * and takes pictures of its output. The constructor waits for the compositor's socket, so
 * Started() must be true before a program is launched or a screenshot taken.
 */
#include "wayland.h"

#include <fstream>
#include <iterator>

namespace stemning::testing {
namespace {

constexpr const char *SocketName = "stemning-wayland";

} // namespace

PrivateWayland::PrivateWayland() {
    const auto root = folder_.Path();
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(root / "shots");
    // --debug lets weston-screenshooter take pictures.
    weston_ = ChildProcess({"weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + std::string(SocketName),
                            "--idle-time=0", "--width=1024", "--height=800", "--debug",
                            "--log=" + (root / "weston.log").string()},
                           {"XDG_RUNTIME_DIR=" + root.string(), "HOME=" + root.string(), "DISPLAY", "WAYLAND_DISPLAY"},
                           {}, root / "weston.err");
    // The process is checked as well as the socket, so a weston that has exited does not count as
    // started.
    started_ = WaitFor([&] { return std::filesystem::exists(root / SocketName) && weston_.Running(); },
                       std::chrono::seconds(10));
}

PrivateWayland::~PrivateWayland() { weston_.StopGroup(); }

std::vector<std::string> PrivateWayland::ProgramEnvironment() const {
    // An absolute path here is used as it stands, so the program finds the socket without sharing
    // weston's XDG_RUNTIME_DIR.
    return {"WAYLAND_DISPLAY=" + (folder_.Path() / SocketName).string(), "QT_QPA_PLATFORM=wayland", "DISPLAY"};
}

// weston-screenshooter writes to its current directory, hence the cd. The folder is emptied first
// so that a file found afterwards can only be the new picture; a path returned earlier is
// therefore gone after the next call.
std::filesystem::path PrivateWayland::Screenshot() const {
    const auto shots = folder_.Path() / "shots";
    for (const auto &old : std::filesystem::directory_iterator(shots)) {
        std::filesystem::remove(old.path());
    }
    RunToEnd({"sh", "-c", "cd '" + shots.string() + "' && exec weston-screenshooter"},
             {"XDG_RUNTIME_DIR=" + folder_.Path().string(), "WAYLAND_DISPLAY=" + std::string(SocketName)},
             std::chrono::seconds(10));
    for (const auto &shot : std::filesystem::directory_iterator(shots)) {
        return shot.path();
    }
    return {};
}

std::string PrivateWayland::Log() const { return ReadFile(folder_.Path() / "weston.log"); }

} // namespace stemning::testing
