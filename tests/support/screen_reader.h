#pragma once

#include "accessibility.h"
#include "processes.h"

#include <chrono>
#include <string>
#include <vector>

namespace stemning::testing {

// Orca, the screen reader, on a private session bus and display, with its voice off: every
// utterance is read back from its debug log, where it writes each as a "SPEECH OUTPUT" line.
class PrivateScreenReader {
public:
    PrivateScreenReader(const PrivateSessionBus &bus, const std::string &display);
    ~PrivateScreenReader();
    PrivateScreenReader(const PrivateScreenReader &) = delete;
    PrivateScreenReader &operator=(const PrivateScreenReader &) = delete;

    // Whether it has started and speaks.
    bool Started() const { return started_; }
    // What it wrote to standard error and the end of its log, to show when it did not start.
    std::string Errors() const;
    // Everything said so far, in order, without Orca's echo of the keys pressed ("tab ").
    std::vector<std::string> Spoken() const;
    // Waits until an utterance after the first `from` ones contains `text`; returns its index,
    // or -1.
    int WaitToSay(const std::string &text, std::size_t from, std::chrono::milliseconds limit) const;

    // Waits until it has dealt with every event so far, which it can lag behind by a second on
    // a busy machine (its log has been still for a moment); false if it is still busy after
    // `limit`.
    bool WaitUntilCaughtUp(std::chrono::milliseconds limit) const;

private:
    TemporaryFolder folder_;
    ChildProcess orca_;
    bool started_ = false;
};

} // namespace stemning::testing
