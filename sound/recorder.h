#pragma once

#include "sound_player.h"

#include <functional>
#include <string>
#include <vector>

namespace stemning::sound {

// What was recorded: mono samples from -1 to 1 at `rate`, or why there are none.
struct Recorded {
    std::vector<float> samples;
    double rate = 0;
    std::string error; // empty when the recording is whole or was cancelled
    bool cancelled = false;
};

inline constexpr int RecordingRate = 44100;

// Records `seconds` from the sound server's default input (the desktop's microphone, or what
// the user chose as input), as mono at 44.1 kHz. `level` hears the RMS of each piece as it
// arrives, and `cancelled` is asked about ten times a second. Never blocks without bound: a
// server that does not answer within 3 s, or stops delivering for 2 s, ends the recording with
// an error. Call it from a thread of its own.
Recorded RecordDefaultInput(const ClientIdentity &identity, double seconds, const std::function<void(float)> &level,
                            const std::function<bool()> &cancelled);

} // namespace stemning::sound
