#include "harmonic_texts.h"

#include <cmath>

namespace stemning {
namespace {

std::string StateWord(const HarmonicRow &row, Listening listening) {
    if (IsSolo(listening, row.number - 1)) {
        return "solo";
    }
    return IsSilenced(listening, row.number - 1) ? "stum" : "";
}

// "2. og 5. deltone", "2., 3. og 5. deltone".
std::string NumberList(const std::vector<int> &numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == numbers.size() ? " og " : ", ";
        }
        text += std::to_string(numbers[i]) + ".";
    }
    return text + " deltone";
}


} // namespace

std::string ShownRow(const HarmonicRow &row, Listening listening) {
    const std::string text = FrequencyText(row.frequency) + "   " + row.note.written + "   " + CentsText(row.note.cents) +
                             "   " + LevelText(row.levelDb);
    const std::string state = StateWord(row, listening);
    return state.empty() ? text : text + "   " + state;
}

std::string SpokenRow(const HarmonicRow &row, Listening listening) {
    const std::string state = StateWord(row, listening);
    return state.empty() ? SpokenRow(row) : SpokenRow(row) + ", " + state;
}

std::string ListeningText(const std::vector<HarmonicRow> &rows, Listening listening) {
    std::vector<int> silent;
    for (const HarmonicRow &row : rows) {
        if (IsSolo(listening, row.number - 1)) {
            return "Kun " + NumberList({row.number}) + " høres; de andre er stumme.";
        }
        if (IsSilenced(listening, row.number - 1)) {
            silent.push_back(row.number);
        }
    }
    return silent.empty() ? "Alle deltoner høres." : "Stum: " + NumberList(silent) + ". De andre høres.";
}

std::string SumRowText() { return "Summen, som den høres"; }

std::string SpokenSumRow(const std::vector<HarmonicRow> &rows, Listening listening) {
    return "Summen: kurven af det, der høres. " + ListeningText(rows, listening);
}

std::string NoCloseBeatsText() {
    return "Ingen deltoner ligger under " + std::to_string(static_cast<int>(CloseBeatHz)) + " Hz fra hinanden.";
}

std::string PartnerBeatsText(const std::vector<double> &justBeats) {
    if (justBeats.size() != 3) {
        return {};
    }
    return "Vibrato: hver stemme svæver mod sin partner, grundtonen " + DecimalText(justBeats[0], 2) +
           " gange i sekundet, den rene kvint " + DecimalText(justBeats[1], 2) + " og den rene terts " +
           DecimalText(justBeats[2], 2) + ".";
}

double HarmonicPeak(const HarmonicTable &table, int k) {
    const std::int64_t sum = AmplitudeSum(table);
    if (sum == 0) {
        return 0;
    }
    return std::hypot(double(table.SineCoefficients[k]), double(table.CosineCoefficients[k])) / static_cast<double>(sum);
}

} // namespace stemning
