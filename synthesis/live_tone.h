#pragma once

#include "live_signal.h"

#include <functional>

namespace stemning {

// A tone that plays until it is stopped and follows every change of its settings at once.
class LiveTone {
public:
    virtual ~LiveTone() = default;
    // Starts the tone and returns at once. If the sound server cannot be reached, or goes away
    // while the tone plays, one line goes to standard error and `lost` is called once, from
    // any thread.
    virtual void Start(const LiveSettings &settings, std::function<void()> lost) = 0;
    // Hands the tone new settings; never waits for the sound.
    virtual void Change(const LiveSettings &settings) = 0;
    // Fades the tone out and returns at once, never waiting for the server: the stream closes
    // by itself once the fade has been played, or after a short bound.
    virtual void Stop() = 0;
    // Returns once every tone stopped so far has closed: its fade has been played, or the
    // bound has passed. For a sound that must play alone.
    virtual void WaitUntilQuiet() {}
};

} // namespace stemning
