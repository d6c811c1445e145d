#pragma once

#include "harmonic_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stemning {

// The tempered note nearest a frequency (a1 = 440 Hz), with the Danish names c, cis, d, dis,
// e, f, fis, g, gis, a, b, h and the octaves as Danish classes write them: C₁ … H₁ (kontra),
// C … H (store), c … h (lille), c1 … h1 (enstregede), c2, c3 and up.
struct TemperedNote {
    int semitonesFromA1 = 0; // 0 for a1, 12 for a2, -33 for c
    double cents = 0;        // how far the frequency lies from the note, -50..50
    std::string written;     // "e3", "a1", "c", "A", "A₁"
    std::string spoken;      // "e tre", "a en", "lille c", "store A", "kontra-A"
};
TemperedNote NearestNote(double frequency);

// One harmonic of a tone at its fundamental: number (1 for the fundamental), frequency,
// nearest note, and level in dB against the strongest harmonic of the table.
struct HarmonicRow {
    int number = 0;
    double frequency = 0;
    TemperedNote note;
    double levelDb = 0;
};
// Every harmonic whose weight is not zero, lowest first.
std::vector<HarmonicRow> HarmonicRows(const HarmonicTable &table, double fundamental);

// Harmonic k's own part of the curve at phase x, at the scale of WaveValue: its sine and
// cosine terms divided by the sum of the amplitudes (0 where that sum is 0). The 14 parts add
// up to WaveValue.
double HarmonicPartValue(const HarmonicTable &table, int k, double x);

// The voices of a triad: "grundtone", "kvint", "terts".
std::string_view VoiceName(int voice);

// Two partials of different voices of a triad that lie close together, and how fast they beat.
struct BeatPair {
    int lowVoice = 0, lowHarmonic = 0; // voice 0 root, 1 fifth, 2 third; harmonic number
    int highVoice = 0, highHarmonic = 0;
    double lowFrequency = 0, highFrequency = 0; // lowFrequency <= highFrequency
    double beatHz = 0;                          // highFrequency - lowFrequency
};
inline constexpr double CloseBeatHz = 20;
// The pairs of partials of the triad of `mode` (ModePure or ModeTempered) on `fundamental`
// that both have weight and lie under CloseBeatHz apart (and under a quarter of the
// fundamental, where two partials of a just triad that do not meet lie), slowest beat first.
// Partials that meet exactly (a just triad's) beat at 0 Hz and are listed too.
std::vector<BeatPair> TriadBeatPairs(const HarmonicTable &table, std::string_view mode, double fundamental);

// How fast each voice of `mode` beats against its vibrato partner, voice by voice (the tone
// alone has one voice); empty without a partner.
std::vector<double> PartnerBeats(std::string_view mode, double fundamental, int vibratoOffset,
                                 int vibratoReference);

// `value` with `decimals` decimals and a decimal comma, as a Danish text writes it ("-0,0"
// written as "0,0").
std::string DecimalText(double value, int decimals);

// Texts of a row for the eye and the ear: "1320 Hz", "+2 cent", "−9,6 dB", and the whole row
// as a screen reader says it: "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB".
std::string FrequencyText(double hz);
std::string CentsText(double cents);
std::string LevelText(double db);
std::string SpokenRow(const HarmonicRow &row);
// "kvint, 2. deltone, 1318,5 Hz, og grundtone, 3. deltone, 1320 Hz: svæver 1,5 gange i sekundet".
std::string SpokenBeatPair(const BeatPair &pair);
// The same for the eye: "1,49 Hz: kvint 2. (1318,5 Hz) og grundtone 3. (1320 Hz)".
std::string BeatPairText(const BeatPair &pair);

} // namespace stemning
