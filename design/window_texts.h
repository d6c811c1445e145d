#pragma once

// Texts the window says of itself, beyond its captions: what a screen reader hears of a
// harmonic slider, and what a preset did. Plain C++, so that the page says the same.
#include "harmonic_table.h"

#include <string>
#include <string_view>

namespace stemning::ui {

// "Grundtone, sinus" or "3. overtone, cosinus": harmonic number k + 1.
std::string HarmonicSliderName(int k, bool sine);

// The description of a harmonic's sine slider: "amplitude 50".
std::string AmplitudeDescription(int amplitude);

// What a preset or reset did, told after its button's caption: "Savtak: 14 deltoner sat", or
// "Sinustone: kun grundtonen" where the table holds the fundamental alone.
std::string PresetAnnouncement(std::string_view caption, const HarmonicTable &table);

} // namespace stemning::ui
