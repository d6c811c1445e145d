/*
 * Runs Orca against a private bus and display and learns what it says by parsing the debug log it
 * writes in a temporary folder. The constructor blocks until the opening utterance appears in that
 * log or time runs out. Each later query reads the file afresh, so the log is the only record of
 * speech, and an utterance's index stays the same while the log grows. WaitUntilCaughtUp looks
 * only at the log's size, not at its text.
 */
#include "screen_reader.h"

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

namespace stemning::testing {
namespace {

// The debug log's speech lines: SPEECH OUTPUT: 'text' followed by its voice settings, a
// mapping ({...}) or a list ([...]), or by nothing (what "say all" reads). Orca's echo of a
// key pressed ('tab ', 'left control ') has a blank before its settings; an utterance has none.
std::vector<std::string> Utterances(const std::string &log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    const std::string marker = "SPEECH OUTPUT: '";
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        const auto start = at + marker.size();
        std::size_t end = std::string::npos;
        // The last closing mark wins, so a "'{" inside the text does not cut it short. The bound
        // at start rejects the marker's own quote: in '[x' without settings, "'[" is found one
        // place before start.
        for (const char *after : {"'{", "'["}) {
            const auto found = line.rfind(after);
            if (found != std::string::npos && found >= start && (end == std::string::npos || found > end)) {
                end = found;
            }
        }
        // Without settings the closing quote ends the line; the size check keeps the marker's own
        // quote from passing for it, and '' gives an empty utterance. An echoed key matches
        // neither form and is dropped.
        if (end == std::string::npos && line.size() > start && line.back() == '\'') {
            end = line.size() - 1;
        }
        if (end != std::string::npos) {
            lines.push_back(line.substr(start, end - start));
        }
    }
    return lines;
}

} // namespace

PrivateScreenReader::PrivateScreenReader(const PrivateSessionBus &bus, const std::string &display) {
    const auto root = folder_.Path();
    orca_ = ChildProcess({"orca", "--debug-file=" + (root / "orca.log").string()},
                         {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address(), "DISPLAY=" + display, "WAYLAND_DISPLAY",
                          "XDG_RUNTIME_DIR=" + root.string(), "HOME=" + root.string(),
                          "PYTHONPATH=" STEMNING_SPEECH_OFF, "GSETTINGS_BACKEND=memory"},
                         root / "orca.out", root / "orca.err");
    // On a timeout nothing is thrown: started_ stays false.
    started_ = WaitFor([&] {
        for (const std::string &line : Utterances(ReadFile(root / "orca.log"))) {
            if (line == "Screen reader on.") {
                return true;
            }
        }
        return false;
    }, std::chrono::seconds(90)); // a loaded machine can take its half minute and more
}

// Orca ends here, before folder_ and the log in it are removed.
PrivateScreenReader::~PrivateScreenReader() { orca_.Stop(SIGTERM); }

std::string PrivateScreenReader::Errors() const {
    const std::string log = ReadFile(folder_.Path() / "orca.log");
    return ReadFile(folder_.Path() / "orca.err") + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}

std::vector<std::string> PrivateScreenReader::Spoken() const {
    return Utterances(ReadFile(folder_.Path() / "orca.log"));
}

int PrivateScreenReader::WaitToSay(const std::string &text, std::size_t from,
                                   std::chrono::milliseconds limit) const {
    // Stays -1 on a timeout; otherwise it counts from the first utterance of all, not from `from`.
    int found = -1;
    WaitFor([&] {
        const std::vector<std::string> spoken = Spoken();
        for (std::size_t i = from; i < spoken.size(); ++i) {
            if (spoken[i].find(text) != std::string::npos) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }, limit);
    return found;
}

bool PrivateScreenReader::WaitUntilCaughtUp(std::chrono::milliseconds limit) const {
    const auto log = folder_.Path() / "orca.log";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto size = std::filesystem::file_size(log);
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto now = std::filesystem::file_size(log);
        // Any change in size restarts the quiet period, so even an idle log takes at least 600 ms
        // to give true.
        if (now != size) {
            size = now;
            quietSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quietSince >= std::chrono::milliseconds(600)) {
            return true;
        }
    }
    return false;
}

} // namespace stemning::testing
