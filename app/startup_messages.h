#pragma once

namespace stemning::app {

// Whether the environment names a display (or a Qt platform) at all.
bool DisplayNamed();

// While it lives, Qt's messages about the window system are held back; if Qt then gives up
// because no platform could be started, one line says why and the program exits with status 1.
class PlatformFailureGuard {
public:
    PlatformFailureGuard();
    ~PlatformFailureGuard();
    PlatformFailureGuard(const PlatformFailureGuard &) = delete;
    PlatformFailureGuard &operator=(const PlatformFailureGuard &) = delete;
};

} // namespace stemning::app
