#pragma once

#include "sound_player.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

namespace stemning {

// Plays through the PulseAudio (or PipeWire) sound server. Never throws and never blocks
// without bound: if the server cannot be reached, refuses the sound, goes away or stops
// playing it, Play returns and writes one line to standard error. A slow server (a network
// sink, Bluetooth, a null sink with seconds of latency) is waited for as long as its playback
// position moves. 8-bit images are handed to
// the server as signed 16-bit samples, (s - 128) * 256, which every server mixes cleanly.
class PulseSoundPlayer : public SoundPlayer {
public:
    struct Limits {
        std::chrono::milliseconds connect{1000}; // to reach the server and open a stream
        std::chrono::milliseconds stall{1000};   // the playback position standing still
    };

    PulseSoundPlayer();
    explicit PulseSoundPlayer(Limits limits);
    explicit PulseSoundPlayer(ClientIdentity identity);

    void Play(std::span<const std::uint8_t> waveImage, std::string_view title) override;

private:
    ClientIdentity identity_;
    Limits limits_;
};

} // namespace stemning
