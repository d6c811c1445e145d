/*
 * Translates a whole pattern with Tr before Fill puts the numbers in, so that each language can
 * place them where its grammar wants them.
 */
#include "window_texts.h"

#include "catalogue.h"

#include <algorithm>

namespace stemning::ui {

using text::Fill;
using text::Tr;

std::string HarmonicSliderName(int k, bool sine) {
    if (k == 0) {
        return sine ? Tr("Grundtone, sinus") : Tr("Grundtone, cosinus");
    }
    // k is already the overtone's number: k = 3, the fourth harmonic, gives "3. overtone, sinus"
    // in Danish.
    return Fill(sine ? Tr("{1}. overtone, sinus") : Tr("{1}. overtone, cosinus"), {std::to_string(k)});
}

std::string AmplitudeDescription(int amplitude) { return Fill(Tr("amplitude {1}"), {std::to_string(amplitude)}); }

std::string PresetAnnouncement(std::string_view caption, const HarmonicTable &table) {
    const auto sounding = std::count_if(table.Amplitudes.begin(), table.Amplitudes.end(), [](auto a) { return a != 0; });
    return sounding == 1 ? Fill(Tr("{1}: kun grundtonen"), {caption})
                         : Fill(Tr("{1}: {2} deltoner sat"), {caption, std::to_string(sounding)});
}

} // namespace stemning::ui
