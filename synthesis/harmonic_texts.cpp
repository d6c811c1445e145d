/*
 * Joins the number texts of harmonic_numbers.h with the listening state to form the Danish rows
 * and sentences of the harmonics view. StateWord gives both row forms their ending, while
 * ListeningText walks the rows to sum the state up and has NumberList write the numbers. Rows
 * number harmonics from 1 but the listening functions count from 0, hence number - 1.
 */
#include "harmonic_texts.h"

#include "catalogue.h"

#include <cmath>

namespace stemning {
namespace {

std::string StateWord(const HarmonicRow &row, Listening listening) {
    if (IsSolo(listening, row.number - 1)) {
        return text::Tr("solo");
    }
    return IsSilenced(listening, row.number - 1) ? text::Tr("stum") : "";
}

// "3. deltone", "2. og 5. deltone", "2., 3. og 5. deltone".
std::string NumberList(const std::vector<int> &numbers) {
    // Expects at least one number. A list such as {2, 3, 5} becomes "2., 3. og 5." before the
    // closing word is filled in.
    if (numbers.size() == 1) {
        return text::Fill(text::Tr("{1}. deltone"), {std::to_string(numbers[0])});
    }
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            list += i + 1 == numbers.size() ? text::Tr(" og ") : ", ";
        }
        list += text::Fill(text::Tr("numbers of harmonics", "{1}."), {std::to_string(numbers[i])});
    }
    return text::Fill(text::Tr("numbers of harmonics", "{1} deltone"), {list});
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
    // The one-argument SpokenRow is the overload from harmonic_numbers.h, so this does not
    // recurse.
    return state.empty() ? SpokenRow(row) : SpokenRow(row) + ", " + state;
}

std::string ListeningText(const std::vector<HarmonicRow> &rows, Listening listening) {
    std::vector<int> silent;
    for (const HarmonicRow &row : rows) {
        // With harmonic 3 alone, rows 1 and 2 are already in silent when its row is reached;
        // returning here drops them.
        if (IsSolo(listening, row.number - 1)) {
            return text::Fill(text::Tr("Kun {1} høres; de andre er stumme."), {NumberList({row.number})});
        }
        if (IsSilenced(listening, row.number - 1)) {
            silent.push_back(row.number);
        }
    }
    return silent.empty() ? text::Tr("Alle deltoner høres.")
                          : text::Fill(text::Tr("Stum: {1}. De andre høres."), {NumberList(silent)});
}

std::string SumRowText() { return text::Tr("Summen, som den høres"); }

std::string SpokenSumRow(const std::vector<HarmonicRow> &rows, Listening listening) {
    return text::Fill(text::Tr("Summen: kurven af det, der høres. {1}"), {ListeningText(rows, listening)});
}

std::string NoCloseBeatsText() {
    return text::Fill(text::Tr("Ingen deltoner ligger under {1} Hz fra hinanden."),
                      {std::to_string(static_cast<int>(CloseBeatHz))});
}

std::string PartnerBeatsText(const std::vector<double> &justBeats) {
    // The voices come as root, fifth, third. A lone tone's single beat gives an empty text, as an
    // empty list does.
    if (justBeats.size() != 3) {
        return {};
    }
    return text::Fill(
        text::Tr("Vibrato: hver stemme svæver mod sin partner, grundtonen {1} gange i sekundet, den rene kvint {2} og "
                 "den rene terts {3}."),
        {DecimalText(justBeats[0], 2), DecimalText(justBeats[1], 2), DecimalText(justBeats[2], 2)});
}

// k counts from 0. A sine and cosine of one frequency add up to a wave of height sqrt(s^2 + c^2),
// so weights 3 and 4 with an amplitude sum of 10 peak at 0.5.
double HarmonicPeak(const HarmonicTable &table, int k) {
    const std::int64_t sum = AmplitudeSum(table);
    if (sum == 0) {
        return 0;
    }
    return std::hypot(double(table.SineCoefficients[k]), double(table.CosineCoefficients[k])) / static_cast<double>(sum);
}

} // namespace stemning
