#include "display.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace stemning::testing {

PrivateDisplay::PrivateDisplay(int width, int height) {
    const auto numberFile = folder_.Path() / "display";
    // -displayfd picks a free display and writes its number once the server accepts clients.
    // -noreset: the server would otherwise reset when its last client leaves, and refuse the
    // next one for a moment.
    xvfb_ = ChildProcess({"Xvfb", "-displayfd", "1", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                          "-nolisten", "tcp", "-noreset"},
                         {}, numberFile, folder_.Path() / "xvfb.log");
    WaitFor(
        [&] {
            std::ifstream in(numberFile);
            int number = -1;
            char end = 0;
            if (!(in >> number) || !in.get(end) || end != '\n') {
                return false;
            }
            name_ = ':' + std::to_string(number);
            return true;
        },
        std::chrono::seconds(10));
    // Ready once a client can really talk to it.
    if (!name_.empty() &&
        !WaitFor([&] { return RunToEnd({"xdpyinfo", "-display", name_}, {}, std::chrono::seconds(5)) == 0; },
                 std::chrono::seconds(10))) {
        name_.clear();
    }
}

std::string CommandOutput(const std::string &command) {
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}

} // namespace stemning::testing
