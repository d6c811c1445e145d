#pragma once

// What the harmonics view says, in the window and on the page alike: the row of each
// harmonic for the eye and the ear, which harmonics are heard, and how fast a triad's voices
// beat against their vibrato partners.
#include "harmonic_numbers.h"
#include "heard_harmonics.h"

#include <string>
#include <vector>

namespace stemning {

// "1320 Hz   e3   +2 cent   −9,6 dB", with "   stum" or "   solo" after it.
std::string ShownRow(const HarmonicRow &row, Listening listening);
// "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB", with ", stum" or ", solo".
std::string SpokenRow(const HarmonicRow &row, Listening listening);
// "Alle deltoner høres.", "Kun 3. deltone høres; de andre er stumme.", "Stum: 2. og 5.
// deltone. De andre høres."
std::string ListeningText(const std::vector<HarmonicRow> &rows, Listening listening);
// The sum's row: "Summen, som den høres", and for the ear "Summen: kurven af det, der høres. "
// followed by the listening text.
std::string SumRowText();
std::string SpokenSumRow(const std::vector<HarmonicRow> &rows, Listening listening);
// "Ingen deltoner ligger under 20 Hz fra hinanden."
std::string NoCloseBeatsText();
// The just triad's voices against their partners (PartnerBeats of ModePure): "Vibrato: hver
// stemme svæver mod sin partner, grundtonen 4,00 gange i sekundet, den rene kvint 6,00 og den
// rene terts 5,00."; empty without a partner.
std::string PartnerBeatsText(const std::vector<double> &justBeats);

// The largest value of harmonic k's part of the curve (HarmonicPartValue), in the curve's units.
double HarmonicPeak(const HarmonicTable &table, int k);

} // namespace stemning
