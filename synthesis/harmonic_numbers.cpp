/*
 * Works out the figures that describe a waveform's harmonics and puts them into words, for the eye
 * and for the ear. HarmonicRows names each sounding harmonic through NearestNote, and SpokenRow
 * turns such a row into a sentence; TriadBeatPairs finds partials that nearly meet, which
 * SpokenBeatPair and BeatPairText tell. Fractional figures go through DecimalText, which sets the
 * language's decimal separator, and Signed then adds the sign. Nothing is kept between calls, and
 * the words are looked up in the catalogue at each one.
 */
#include "harmonic_numbers.h"

#include "catalogue.h"

#include "sample_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>

namespace stemning {
namespace {

// The Danish names, which are also the catalogue's keys for every other language's names, as
// they are written and as they are spoken ("C♯4", "C sharp 4").
struct NoteName {
    // `spoken` is used only where octaves are numbered scientifically; the Helmholtz branch builds
    // its speech from `written`.
    const char *written, *spoken;
};
// The index is the number of semitones above c, so the order must stay. In Danish b is the tone
// below h, at index 10.
constexpr std::array<NoteName, 12> NoteNames = {{
    {NC_("note name", "c"), NC_("spoken note name", "c")},
    {NC_("note name", "cis"), NC_("spoken note name", "cis")},
    {NC_("note name", "d"), NC_("spoken note name", "d")},
    {NC_("note name", "dis"), NC_("spoken note name", "dis")},
    {NC_("note name", "e"), NC_("spoken note name", "e")},
    {NC_("note name", "f"), NC_("spoken note name", "f")},
    {NC_("note name", "fis"), NC_("spoken note name", "fis")},
    {NC_("note name", "g"), NC_("spoken note name", "g")},
    {NC_("note name", "gis"), NC_("spoken note name", "gis")},
    {NC_("note name", "a"), NC_("spoken note name", "a")},
    {NC_("note name", "b"), NC_("spoken note name", "b")},
    {NC_("note name", "h"), NC_("spoken note name", "h")},
}};
// The index is the octave, 1 for c1 to h1; the empty entry only fills place 0.
constexpr std::array<const char *, 9> OctaveWords = {"", NC_("octave", "en"), NC_("octave", "to"), NC_("octave", "tre"),
                                                     NC_("octave", "fire"), NC_("octave", "fem"), NC_("octave", "seks"),
                                                     NC_("octave", "syv"), NC_("octave", "otte")};
constexpr std::array<std::string_view, 10> Subscripts = {"₀", "₁", "₂", "₃", "₄",
                                                         "₅", "₆", "₇", "₈", "₉"};
// The index is the voice number stored in a BeatPair, so the order must match that of the ratios
// from RatiosForMode.
constexpr std::array<const char *, 3> VoiceNames = {NC_("voice", "grundtone"), NC_("voice", "kvint"),
                                                    NC_("voice", "terts")};

// Rounds towards minus infinity where plain division rounds towards zero: -15 / 12 is -1, but
// FloorDiv gives -2. Notes below c1 need this to land in the right octave.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Works on a name that starts with a small letter a to z; an empty name or another first character
// is not handled, which binds the translated note names too.
std::string Capitalised(std::string_view name) {
    std::string text(name);
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// "−9,6" for the eye, "minus 9,6" for the ear.
std::string Signed(const std::string &digits, bool spoken) {
    // Expects digits from DecimalText, with an ASCII hyphen for a negative value. A zero such as
    // "0" or "0,0" gets no sign at all.
    if (digits.empty() || digits[0] != '-') {
        return digits == "0" || digits.find_first_not_of("0,.") == std::string::npos
                   ? digits
                   : (spoken ? text::Fill(text::Tr("plus {1}"), {digits}) : "+" + digits);
    }
    return spoken ? text::Fill(text::Tr("minus {1}"), {digits.substr(1)}) : "−" + digits.substr(1);
}

// The amplitude of the harmonic whatever its phase: weights 3 and 4 give 5.
double Magnitude(const HarmonicTable &table, int k) {
    return std::hypot(static_cast<double>(table.SineCoefficients[k]),
                      static_cast<double>(table.CosineCoefficients[k]));
}

bool HasWeight(const HarmonicTable &table, int k) {
    return table.SineCoefficients[k] != 0 || table.CosineCoefficients[k] != 0;
}

// A frequency as the view writes it: whole hertz, or one decimal where it has one.
std::string HzDigits(double hz) {
    // Rounding comes first so that the test for a whole number sees the value as it will be shown:
    // 440.04 becomes "440", and 261.63 becomes "261,6".
    const double rounded = std::round(hz * 10) / 10;
    return DecimalText(rounded, rounded == std::round(rounded) ? 0 : 1);
}

} // namespace

std::string DecimalText(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result(text);
    if (std::strspn(text, "-0.") == result.size()) {
        result.erase(0, result[0] == '-' ? 1 : 0); // no "-0,0" where the value rounds to nothing
    }
    // Relies on snprintf writing a point, as it does in the "C" numeric locale; with another
    // separator the text is returned as it stands.
    const std::size_t point = result.find('.');
    return point == std::string::npos ? result : result.replace(point, 1, text::Tr("decimal separator", ","));
}

TemperedNote NearestNote(double frequency) {
    TemperedNote note;
    // Written as a negation so that NaN is turned away along with zero and negative values; the
    // caller gets a default note.
    if (!(frequency > 0)) {
        return note;
    }
    // Twelve equal semitones to the octave, counted from 440 Hz. For 660 Hz this is about 7.02, so
    // the note is 7 semitones up and about 2 cents sharp.
    const double fromA1 = 12 * std::log2(frequency / 440.0);
    note.semitonesFromA1 = static_cast<int>(std::lround(fromA1));
    note.cents = 100 * (fromA1 - note.semitonesFromA1);
    // a1 lies nine semitones above c1, and octaves turn over at c. For 660 Hz, 7 + 9 = 16 gives
    // octave 2 and index 4, e2; for 110 Hz, -24 + 9 = -15 gives octave -1 and index 9, the great
    // A.
    const int fromC1 = note.semitonesFromA1 + 9;
    const NoteName &name = NoteNames[static_cast<std::size_t>(fromC1 - 12 * FloorDiv(fromC1, 12))];
    const int octave = 1 + FloorDiv(fromC1, 12); // 1 for c1 .. h1
    // A language names its octaves by number (C4 for c1, A4 = 440 Hz) or by Helmholtz's marks,
    // as Danish does.
    if (std::string_view(text::Tr("note naming", "helmholtz")) == "scientific") {
        const std::string number = std::to_string(octave + 3);
        note.written = text::Tr("note name", name.written) + number;
        note.spoken = text::Tr("spoken note name", name.spoken) + (" " + number);
        return note;
    }
    const std::string written = text::Tr("note name", name.written);
    // From here the octave picks the Helmholtz form: a number from c1 up, a bare small letter for
    // the octave below, a capital for the next, and a capital with a subscript beneath that.
    if (octave >= 1) {
        note.written = written + std::to_string(octave);
        note.spoken = written + " " +
                      (octave < static_cast<int>(OctaveWords.size()) ? std::string(text::Tr("octave", OctaveWords[octave]))
                                                                     : std::to_string(octave));
    } else if (octave == 0) {
        note.written = written;
        note.spoken = text::Fill(text::Tr("lille {1}"), {note.written});
    } else if (octave == -1) {
        note.written = Capitalised(written);
        note.spoken = text::Fill(text::Tr("store {1}"), {note.written});
    } else {
        // Octave -2 gives 1, the contra octave; 27.5 Hz is in octave -3 and gives 2. The cap at 9
        // keeps extremely low notes inside Subscripts.
        const int below = std::min(-octave - 1, 9);
        note.written = Capitalised(written) + std::string(Subscripts[below]);
        note.spoken = text::Fill(below == 1 ? text::Tr("kontra-{1}") : text::Tr("subkontra-{1}"), {Capitalised(written)});
    }
    return note;
}

std::vector<HarmonicRow> HarmonicRows(const HarmonicTable &table, double fundamental) {
    double strongest = 0;
    for (int k = 0; k < HarmonicCount; ++k) {
        strongest = std::max(strongest, Magnitude(table, k));
    }
    std::vector<HarmonicRow> rows;
    for (int k = 0; k < HarmonicCount; ++k) {
        // Silent harmonics get no row, which also keeps zero out of the logarithm. With a table of
        // zeros no row is made, and the division by `strongest` is never reached.
        if (!HasWeight(table, k)) {
            continue;
        }
        const double frequency = fundamental * (k + 1);
        // The level is relative to the strongest harmonic, which stands at 0 dB; one of half its
        // amplitude stands at about -6 dB.
        rows.push_back({k + 1, frequency, NearestNote(frequency), 20 * std::log10(Magnitude(table, k) / strongest)});
    }
    return rows;
}

// Each part is divided by the sum for the whole table, not by its own size, so the parts over all
// k add up to the waveform. Here k counts from 0, and k = 0 is the fundamental.
double HarmonicPartValue(const HarmonicTable &table, int k, double x) {
    const std::int64_t sum = AmplitudeSum(table);
    if (sum == 0) {
        return 0;
    }
    const double n = k + 1;
    return (table.SineCoefficients[k] * std::sin(n * x) + table.CosineCoefficients[k] * std::cos(n * x)) /
           static_cast<double>(sum);
}

// `voice` must be 0 to 2; it is not checked here.
std::string_view VoiceName(int voice) { return text::Tr("voice", VoiceNames[static_cast<std::size_t>(voice)]); }

std::vector<BeatPair> TriadBeatPairs(const HarmonicTable &table, std::string_view mode, double fundamental) {
    const VoiceRatios voices = RatiosForMode(mode);
    std::vector<BeatPair> pairs;
    if (voices.count < 2) {
        return pairs;
    }
    // Partials of a just triad that do not meet lie at least a quarter of the fundamental apart
    // (every one is a multiple of it), so a low tone's neighbours are not told as beats.
    const double limit = std::min(CloseBeatHz, fundamental / 4 * 0.999);
    // Starting w above v visits each pair of voices once and never sets a voice against itself.
    for (int v = 0; v < voices.count; ++v) {
        for (int w = v + 1; w < voices.count; ++w) {
            for (int i = 0; i < HarmonicCount; ++i) {
                for (int j = 0; j < HarmonicCount; ++j) {
                    if (!HasWeight(table, i) || !HasWeight(table, j)) {
                        continue;
                    }
                    const long double a = fundamental * voices.ratio[v] * (i + 1);
                    const long double b = fundamental * voices.ratio[w] * (j + 1);
                    const long double beat = std::fabs(b - a);
                    // At a fundamental of 40 Hz the second limit is 9.99 Hz, so partials a true 10
                    // Hz apart stay out even when rounding brings them slightly closer. Partials
                    // that coincide are kept, with a beat of 0.
                    if (beat >= limit) {
                        continue;
                    }
                    BeatPair pair{v, i + 1, w, j + 1, static_cast<double>(a), static_cast<double>(b),
                                  static_cast<double>(beat)};
                    // The lower partial takes the low fields whichever voice it belongs to; at
                    // equal frequencies v keeps them.
                    if (b < a) {
                        pair = {w, j + 1, v, i + 1, static_cast<double>(b), static_cast<double>(a),
                                static_cast<double>(beat)};
                    }
                    pairs.push_back(pair);
                }
            }
        }
    }
    // Beats equal within a nanohertz are one rate: the lower pair first.
    std::sort(pairs.begin(), pairs.end(), [](const BeatPair &x, const BeatPair &y) {
        // Beats that ought to be equal may differ in their last bits, and without the tolerance
        // that rounding would decide the order instead of the frequency.
        if (std::fabs(x.beatHz - y.beatHz) > 1e-9) {
            return x.beatHz < y.beatHz;
        }
        return x.lowFrequency < y.lowFrequency || (x.lowFrequency == y.lowFrequency && x.lowVoice < y.lowVoice);
    });
    return pairs;
}

std::vector<double> PartnerBeats(std::string_view mode, double fundamental, int vibratoOffset, int vibratoReference) {
    std::vector<double> beats;
    // An offset or reference of zero yields an empty list, not a list of zero beats.
    if (vibratoOffset == 0 || vibratoReference == 0) {
        return beats;
    }
    const VoiceRatios voices = RatiosForMode(mode);
    // The partner's distance as a share of the voice's frequency: a factor of 1.01 over a voice at
    // 440 Hz beats 4.4 times a second. The list has one entry per voice, in voice order.
    const long double apart = PartnerFactor(vibratoOffset, vibratoReference) - 1.0L;
    for (int v = 0; v < voices.count; ++v) {
        beats.push_back(static_cast<double>(std::fabs(fundamental * voices.ratio[v] * apart)));
    }
    return beats;
}

std::string FrequencyText(double hz) { return HzDigits(hz) + " Hz"; }

std::string CentsText(double cents) {
    // std::round takes halves away from zero, while snprintf may take them to the even digit: 2.5
    // becomes 3, not 2. A value of -0.4 ends as a plain "0".
    return text::Fill(text::Tr("{1} cent"), {Signed(DecimalText(std::round(cents), 0), false)});
}

std::string LevelText(double db) { return Signed(DecimalText(db, 1), false) + " dB"; }

// Signs are spelled out as words here, unlike in CentsText and LevelText.
std::string SpokenRow(const HarmonicRow &row) {
    return text::Fill(text::Tr("{1}. deltone: {2}, {3}, {4} cent, {5} dB"),
                      {std::to_string(row.number), FrequencyText(row.frequency), row.note.spoken,
                       Signed(DecimalText(std::round(row.note.cents), 0), true), Signed(DecimalText(row.levelDb, 1), true)});
}

std::string SpokenBeatPair(const BeatPair &pair) {
    // Each partial is filled in as a phrase of its own first, and the two phrases then go into the
    // outer sentence.
    const auto partial = [](int voice, int harmonic, double hz) {
        return text::Fill(text::Tr("{1}, {2}. deltone, {3}"), {VoiceName(voice), std::to_string(harmonic), FrequencyText(hz)});
    };
    return text::Fill(text::Tr("{1}, og {2}: svæver {3} gange i sekundet"),
                      {partial(pair.lowVoice, pair.lowHarmonic, pair.lowFrequency),
                       partial(pair.highVoice, pair.highHarmonic, pair.highFrequency), DecimalText(pair.beatHz, 2)});
}

std::string BeatPairText(const BeatPair &pair) {
    const auto partial = [](int voice, int harmonic, double hz) {
        return text::Fill(text::Tr("{1} {2}. ({3})"), {VoiceName(voice), std::to_string(harmonic), FrequencyText(hz)});
    };
    // The short form for the eye puts the beat first, in the order TriadBeatPairs sorts by.
    return text::Fill(text::Tr("{1} Hz: {2} og {3}"), {DecimalText(pair.beatHz, 2),
                                                       partial(pair.lowVoice, pair.lowHarmonic, pair.lowFrequency),
                                                       partial(pair.highVoice, pair.highHarmonic, pair.highFrequency)});
}

} // namespace stemning
