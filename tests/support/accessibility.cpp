/*
 * Starts a D-Bus daemon inside a temporary folder and waits for it to print its address. That
 * address is then passed on through environment variables, both to programs under test and to the
 * Python client, which also gets the same folder as home and runtime folder.
 */
#include "accessibility.h"

#include <fstream>
#include <iterator>

namespace stemning::testing {
PrivateSessionBus::PrivateSessionBus() {
    const auto root = folder_.Path();
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    const auto addressFile = root / "address";
    // DISPLAY and WAYLAND_DISPLAY have no "=", so they are removed and services the daemon
    // activates don't inherit the desktop's display.
    daemon_ = ChildProcess({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + (root / "bus").string(),
                            "--print-address=1"},
                           {"XDG_RUNTIME_DIR=" + root.string(), "HOME=" + root.string(), "DISPLAY", "WAYLAND_DISPLAY"},
                           addressFile, root / "dbus.log");
    WaitFor(
        [&] {
            const std::string text = ReadFile(addressFile);
            // Without the final newline the address may be only half written, so polling goes on.
            if (text.empty() || text.back() != '\n') {
                return false;
            }
            address_ = text.substr(0, text.size() - 1);
            return true;
        },
        std::chrono::seconds(10));
}

// Services the daemon activated stay in its group, so stopping the daemon alone would leave them
// running.
PrivateSessionBus::~PrivateSessionBus() { daemon_.StopGroup(); }

std::vector<std::string> PrivateSessionBus::ProgramEnvironment() const {
    return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

std::string PrivateSessionBus::Client(const std::vector<std::string> &arguments, int *status) const {
    TemporaryFolder output;
    std::vector<std::string> argv = {"/usr/bin/python3", STEMNING_ATSPI_CLIENT};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const int result = RunToEnd(argv,
                                {"DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_RUNTIME_DIR=" + folder_.Path().string(),
                                 "HOME=" + folder_.Path().string()},
                                std::chrono::seconds(60), output.Path() / "out");
    if (status != nullptr) {
        *status = result;
    }
    return ReadFile(output.Path() / "out");
}

} // namespace stemning::testing
