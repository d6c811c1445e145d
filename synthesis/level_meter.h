#pragma once

namespace stemning {

// The recording dialog's level meter, in decibels of full scale as every recorder's is, so
// that a quiet note still shows: a note at -38 dBFS fills a third of it, where a linear meter
// showed it as silence.
inline constexpr double MeterFloorDb = -60; // the meter's empty end; its full end is 0 dBFS
inline constexpr double GoodLevelDb = -40;  // the mark: from here a note is loud enough to analyse well

// The level of a stretch whose RMS is `rms` (full scale 1), in dBFS, at least the meter's floor.
double LevelDb(double rms);

// How far along the meter a level in dBFS lies, 0 (the floor or below) to 1 (full scale).
double MeterShare(double db);

} // namespace stemning
