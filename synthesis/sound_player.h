#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace stemning {

// Plays a finished WAVE image from memory and returns when it has been heard to its end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(std::span<const std::uint8_t> waveImage) = 0;
};

// Plays through the PulseAudio (or PipeWire) sound server. Never throws and never blocks
// without bound: if the server cannot be reached, refuses the sound, goes away or stops
// answering, Play returns and writes one line to standard error.
class PulseSoundPlayer : public SoundPlayer {
public:
    struct Limits {
        std::chrono::milliseconds connect{1000};      // to reach the server and open a stream
        std::chrono::milliseconds beyondLength{1500}; // allowed past the sound's own length
    };

    PulseSoundPlayer() = default;
    explicit PulseSoundPlayer(Limits limits) : limits_(limits) {}

    void Play(std::span<const std::uint8_t> waveImage) override;

private:
    Limits limits_;
};

} // namespace stemning
