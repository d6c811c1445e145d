#pragma once

#include "processes.h"

#include <chrono>
#include <string>
#include <vector>

namespace stemning::testing {

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the program's binary with `arguments`, no display and no sound server, under `locale`
// (an English user's unless the test asks for another); `prefix` goes in front of it. Standard
// output goes to `output` when it is given (a device, say), else it is collected.
inline Outcome RunProgram(const std::vector<std::string> &arguments, const std::vector<std::string> &prefix = {},
                          const std::filesystem::path &output = {}, const std::string &locale = "en_GB.UTF-8") {
    TemporaryFolder logs;
    std::vector<std::string> argv = prefix;
    argv.push_back(STEMNING_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto out = output.empty() ? logs.Path() / "out" : output;
    ChildProcess program(argv,
                         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER=unix:/nonexistent", "LANGUAGE",
                          "LC_ALL", "LC_MESSAGES", "LANG=" + locale},
                         out, logs.Path() / "err");
    const int status = program.Wait(std::chrono::seconds(20));
    return {status, output.empty() ? ReadFile(out) : std::string(), ReadFile(logs.Path() / "err")};
}

} // namespace stemning::testing
