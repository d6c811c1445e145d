/*
 * Turns slider positions into a table of weights by flipping each sign, and finds a preset's name
 * by rebuilding the presets' tables in turn until one matches.
 */
#include "presets.h"

namespace stemning {

HarmonicTable PresetTable(const SinePositions &positions) {
    HarmonicTable table;
    for (int k = 0; k < HarmonicCount; ++k) {
        table.SineCoefficients[k] = -positions[k];
    }
    DeriveAmplitudes(table);
    return table;
}

std::optional<std::string_view> PresetNameOf(const HarmonicTable &table) {
    for (const NamedPreset &preset : Presets) {
        const HarmonicTable recipe = PresetTable(preset.positions);
        // Amplitudes are left out of the comparison.
        if (recipe.SineCoefficients == table.SineCoefficients &&
            recipe.CosineCoefficients == table.CosineCoefficients) {
            return preset.name;
        }
    }
    return std::nullopt;
}

} // namespace stemning
