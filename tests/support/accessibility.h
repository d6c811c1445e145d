#pragma once

#include "processes.h"

#include <string>
#include <vector>

namespace stemning::testing {

// A private D-Bus session bus on which the accessibility bus (at-spi-bus-launcher and its
// registry) is started on demand, as on a desktop. Everything it starts is stopped with it.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool Started() const { return !address_.empty(); }
    const std::string &Address() const { return address_; }
    // What a program needs in its environment to be seen by a screen reader on this bus.
    std::vector<std::string> ProgramEnvironment() const;
    // Runs the AT-SPI client (tests/accessibility/atspi_client.py) with `arguments` and
    // returns what it printed; its exit status goes to `status`.
    std::string Client(const std::vector<std::string> &arguments, int *status = nullptr) const;

private:
    TemporaryFolder folder_;
    ChildProcess daemon_;
    std::string address_;
};

} // namespace stemning::testing
