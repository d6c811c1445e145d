#pragma once

#include "processes.h"

#include <string>
#include <vector>

namespace stemning::testing {

// A private, headless Wayland compositor (weston, drawing in software), 1024 x 800.
class PrivateWayland {
public:
    PrivateWayland();
    ~PrivateWayland();
    PrivateWayland(const PrivateWayland &) = delete;
    PrivateWayland &operator=(const PrivateWayland &) = delete;

    bool Started() const { return started_; }
    // What a program needs in its environment to show its window here.
    std::vector<std::string> ProgramEnvironment() const;
    // Takes a picture of the whole output; returns the path of the PNG, or an empty path.
    std::filesystem::path Screenshot() const;
    std::string Log() const;

private:
    TemporaryFolder folder_;
    ChildProcess weston_;
    bool started_ = false;
};

} // namespace stemning::testing
