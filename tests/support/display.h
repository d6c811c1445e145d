#pragma once

#include "processes.h"

#include <string>

namespace stemning::testing {

// A private X server (Xvfb) on a free display number, 1024 x 768 (or the size given) in true
// colour.
class PrivateDisplay {
public:
    explicit PrivateDisplay(int width = 1024, int height = 768);
    bool Started() const { return !name_.empty(); }
    const std::string &Name() const { return name_; } // ":N"

private:
    TemporaryFolder folder_;
    ChildProcess xvfb_;
    std::string name_;
};

// Runs a shell command and returns what it printed on standard output.
std::string CommandOutput(const std::string &command);

} // namespace stemning::testing
