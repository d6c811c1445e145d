#pragma once

#include "harmonic_table.h"

#include <cstdint>

namespace stemning {

// Which harmonics a class hears while it listens to them one by one: a listening state beside
// the setup, never part of it. Bit k silences harmonic k + 1; the weights stay as they are.
struct Listening {
    std::uint16_t silenced = 0;
    bool operator==(const Listening &) const = default;
};

inline constexpr std::uint16_t AllHarmonics = (1u << HarmonicCount) - 1;

bool IsSilenced(Listening listening, int k);
// Harmonic k silenced, or heard again.
Listening WithMuted(Listening listening, int k, bool muted);
// Only harmonic k heard; asked again of the harmonic kept alone, every harmonic is heard.
Listening SoloToggled(Listening listening, int k);
// Whether harmonic k is the only one heard.
bool IsSolo(Listening listening, int k);

// What sounds: the table with the silenced harmonics' weights at zero, its amplitudes derived
// again, so that a soloed harmonic sounds exactly as a table that holds only it.
HarmonicTable HeardTable(const HarmonicTable &table, Listening listening);

} // namespace stemning
