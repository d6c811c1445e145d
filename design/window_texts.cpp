#include "window_texts.h"

#include <algorithm>

namespace stemning::ui {

std::string HarmonicSliderName(int k, bool sine) {
    const std::string harmonic = k == 0 ? "Grundtone" : std::to_string(k) + ". overtone";
    return harmonic + (sine ? ", sinus" : ", cosinus");
}

std::string AmplitudeDescription(int amplitude) { return "amplitude " + std::to_string(amplitude); }

std::string PresetAnnouncement(std::string_view caption, const HarmonicTable &table) {
    const auto sounding = std::count_if(table.Amplitudes.begin(), table.Amplitudes.end(), [](auto a) { return a != 0; });
    const std::string told = std::string(caption) + ": ";
    return sounding == 1 ? told + "kun grundtonen" : told + std::to_string(sounding) + " deltoner sat";
}

} // namespace stemning::ui
