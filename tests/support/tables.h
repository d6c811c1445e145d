#pragma once

#include "harmonic_table.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace stemning::testing {

// A table from sine and cosine weights (missing entries are 0), amplitudes derived.
inline HarmonicTable MakeTable(std::initializer_list<int> sine, std::initializer_list<int> cosine = {}) {
    HarmonicTable table;
    int k = 0;
    for (int w : sine) {
        table.SineCoefficients[k++] = w;
    }
    k = 0;
    for (int w : cosine) {
        table.CosineCoefficients[k++] = w;
    }
    DeriveAmplitudes(table);
    return table;
}

struct NamedTable {
    std::string name;
    HarmonicTable table;
};

// The preset recipes as the window's readouts show them, and mixed timbres that exercise the
// cosine terms, negative weights and the rounding of the amplitude sum.
inline std::vector<NamedTable> TimbreCases() {
    return {
        {"Sinustone", MakeTable({100})},
        {"Savtak", MakeTable({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7})},
        {"Firkant", MakeTable({100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9, 0, 8, 0})},
        {"Trekant", MakeTable({100, 0, -11, 0, 4, 0, -2, 0, 1, 0, -1, 0, 1, 0})},
        {"PureCosine", MakeTable({}, {100})},
        {"SineAndCosineFundamental", MakeTable({100}, {100})},
        {"CosineOnTwelfth", MakeTable({}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50})},
        {"AllWeights", MakeTable({100, -93, 86, -79, 72, -65, 58, -51, 44, -37, 30, -23, 16, -9},
                                 {-13, 19, -25, 31, -37, 43, -49, 55, -61, 67, -73, 79, -85, 91})},
        {"SmallMixed", MakeTable({1, 0, -3, 0, 0, 2}, {1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
    };
}

// The timbre of that name among the cases above; a name that is not there is a mistake in the
// test, and throws.
inline HarmonicTable TimbreNamed(const std::string &name) {
    for (const auto &t : TimbreCases()) {
        if (t.name == name) {
            return t.table;
        }
    }
    throw std::invalid_argument("no timbre named " + name);
}

} // namespace stemning::testing
