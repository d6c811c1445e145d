#include "harmonic_numbers.h"

#include "sample_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace stemning {
namespace {

constexpr std::array<std::string_view, 12> NoteNames = {"c", "cis", "d", "dis", "e", "f",
                                                        "fis", "g", "gis", "a", "b", "h"};
constexpr std::array<std::string_view, 9> OctaveWords = {"", "en", "to", "tre", "fire",
                                                         "fem", "seks", "syv", "otte"};
constexpr std::array<std::string_view, 10> Subscripts = {"₀", "₁", "₂", "₃", "₄",
                                                         "₅", "₆", "₇", "₈", "₉"};
constexpr std::array<std::string_view, 3> VoiceNames = {"grundtone", "kvint", "terts"};

int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string Capitalised(std::string_view name) {
    std::string text(name);
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// "−9,6" for the eye, "minus 9,6" for the ear.
std::string Signed(const std::string &digits, bool spoken) {
    if (digits.empty() || digits[0] != '-') {
        return digits == "0" || digits.find_first_not_of("0,") == std::string::npos
                   ? digits
                   : (spoken ? "plus " : "+") + digits;
    }
    return (spoken ? "minus " : "−") + digits.substr(1);
}

double Magnitude(const HarmonicTable &table, int k) {
    return std::hypot(static_cast<double>(table.SineCoefficients[k]),
                      static_cast<double>(table.CosineCoefficients[k]));
}

bool HasWeight(const HarmonicTable &table, int k) {
    return table.SineCoefficients[k] != 0 || table.CosineCoefficients[k] != 0;
}

// A frequency as the view writes it: whole hertz, or one decimal where it has one.
std::string HzDigits(double hz) {
    const double rounded = std::round(hz * 10) / 10;
    return DecimalText(rounded, rounded == std::round(rounded) ? 0 : 1);
}

} // namespace

std::string DecimalText(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result(text);
    std::replace(result.begin(), result.end(), '.', ',');
    return result == "-0" || result == "-0,0" || result == "-0,00" ? result.substr(1) : result;
}

TemperedNote NearestNote(double frequency) {
    TemperedNote note;
    if (!(frequency > 0)) {
        return note;
    }
    const double fromA1 = 12 * std::log2(frequency / 440.0);
    note.semitonesFromA1 = static_cast<int>(std::lround(fromA1));
    note.cents = 100 * (fromA1 - note.semitonesFromA1);
    const int fromC1 = note.semitonesFromA1 + 9;
    const std::string_view name = NoteNames[static_cast<std::size_t>(fromC1 - 12 * FloorDiv(fromC1, 12))];
    const int octave = 1 + FloorDiv(fromC1, 12); // 1 for c1 .. h1
    if (octave >= 1) {
        note.written = std::string(name) + std::to_string(octave);
        note.spoken = std::string(name) + " " +
                      (octave < static_cast<int>(OctaveWords.size()) ? std::string(OctaveWords[octave])
                                                                     : std::to_string(octave));
    } else if (octave == 0) {
        note.written = std::string(name);
        note.spoken = "lille " + note.written;
    } else if (octave == -1) {
        note.written = Capitalised(name);
        note.spoken = "store " + note.written;
    } else {
        const int below = std::min(-octave - 1, 9);
        note.written = Capitalised(name) + std::string(Subscripts[below]);
        note.spoken = (below == 1 ? "kontra-" : "subkontra-") + Capitalised(name);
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
        if (!HasWeight(table, k)) {
            continue;
        }
        const double frequency = fundamental * (k + 1);
        rows.push_back({k + 1, frequency, NearestNote(frequency), 20 * std::log10(Magnitude(table, k) / strongest)});
    }
    return rows;
}

double HarmonicPartValue(const HarmonicTable &table, int k, double x) {
    const std::int64_t sum = AmplitudeSum(table);
    if (sum == 0) {
        return 0;
    }
    const double n = k + 1;
    return (table.SineCoefficients[k] * std::sin(n * x) + table.CosineCoefficients[k] * std::cos(n * x)) /
           static_cast<double>(sum);
}

std::string_view VoiceName(int voice) { return VoiceNames[static_cast<std::size_t>(voice)]; }

std::vector<BeatPair> TriadBeatPairs(const HarmonicTable &table, std::string_view mode, double fundamental) {
    const VoiceRatios voices = RatiosForMode(mode);
    std::vector<BeatPair> pairs;
    if (voices.count < 2) {
        return pairs;
    }
    // Partials of a just triad that do not meet lie at least a quarter of the fundamental apart
    // (every one is a multiple of it), so a low tone's neighbours are not told as beats.
    const double limit = std::min(CloseBeatHz, fundamental / 4 * 0.999);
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
                    if (beat >= limit) {
                        continue;
                    }
                    BeatPair pair{v, i + 1, w, j + 1, static_cast<double>(a), static_cast<double>(b),
                                  static_cast<double>(beat)};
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
        if (std::fabs(x.beatHz - y.beatHz) > 1e-9) {
            return x.beatHz < y.beatHz;
        }
        return x.lowFrequency < y.lowFrequency || (x.lowFrequency == y.lowFrequency && x.lowVoice < y.lowVoice);
    });
    return pairs;
}

std::vector<double> PartnerBeats(std::string_view mode, double fundamental, int vibratoOffset, int vibratoReference) {
    std::vector<double> beats;
    if (vibratoOffset == 0 || vibratoReference == 0) {
        return beats;
    }
    const VoiceRatios voices = RatiosForMode(mode);
    const long double apart = PartnerFactor(vibratoOffset, vibratoReference) - 1.0L;
    for (int v = 0; v < voices.count; ++v) {
        beats.push_back(static_cast<double>(std::fabs(fundamental * voices.ratio[v] * apart)));
    }
    return beats;
}

std::string FrequencyText(double hz) { return HzDigits(hz) + " Hz"; }

std::string CentsText(double cents) { return Signed(DecimalText(std::round(cents), 0), false) + " cent"; }

std::string LevelText(double db) { return Signed(DecimalText(db, 1), false) + " dB"; }

std::string SpokenRow(const HarmonicRow &row) {
    return std::to_string(row.number) + ". deltone: " + FrequencyText(row.frequency) + ", " + row.note.spoken + ", " +
           Signed(DecimalText(std::round(row.note.cents), 0), true) + " cent, " + Signed(DecimalText(row.levelDb, 1), true) +
           " dB";
}

std::string SpokenBeatPair(const BeatPair &pair) {
    const auto partial = [](int voice, int harmonic, double hz) {
        return std::string(VoiceName(voice)) + ", " + std::to_string(harmonic) + ". deltone, " + FrequencyText(hz);
    };
    return partial(pair.lowVoice, pair.lowHarmonic, pair.lowFrequency) + ", og " +
           partial(pair.highVoice, pair.highHarmonic, pair.highFrequency) + ": svæver " + DecimalText(pair.beatHz, 2) +
           " gange i sekundet";
}

std::string BeatPairText(const BeatPair &pair) {
    const auto partial = [](int voice, int harmonic, double hz) {
        return std::string(VoiceName(voice)) + " " + std::to_string(harmonic) + ". (" + FrequencyText(hz) + ")";
    };
    return DecimalText(pair.beatHz, 2) + " Hz: " + partial(pair.lowVoice, pair.lowHarmonic, pair.lowFrequency) + " og " +
           partial(pair.highVoice, pair.highHarmonic, pair.highFrequency);
}

} // namespace stemning
