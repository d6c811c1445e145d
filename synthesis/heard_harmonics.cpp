/*
 * Takes each Listening by value and hands changes back as a new state, from which HeardTable makes
 * the table that sounds.
 */
#include "heard_harmonics.h"

namespace stemning {

bool IsSilenced(Listening listening, int k) { return (listening.silenced >> k) & 1u; }

Listening WithMuted(Listening listening, int k, bool muted) {
    const auto bit = static_cast<std::uint16_t>(1u << k);
    listening.silenced = static_cast<std::uint16_t>(muted ? listening.silenced | bit : listening.silenced & ~bit);
    return listening;
}

bool IsSolo(Listening listening, int k) {
    // The mask clears the high bits that ~ sets. For k = 2 this compares with 0x3FFB, which muting
    // the other 13 one by one also reaches.
    return listening.silenced == (AllHarmonics & ~(1u << k));
}

Listening SoloToggled(Listening listening, int k) {
    if (IsSolo(listening, k)) {
        return {};
    }
    return {static_cast<std::uint16_t>(AllHarmonics & ~(1u << k))};
}

HarmonicTable HeardTable(const HarmonicTable &table, Listening listening) {
    if (listening.silenced == 0) {
        return table;
    }
    HarmonicTable heard = table;
    for (int k = 0; k < HarmonicCount; ++k) {
        if (IsSilenced(listening, k)) {
            heard.SineCoefficients[k] = 0;
            heard.CosineCoefficients[k] = 0;
        }
    }
    // The divisor shrinks as well: with sine weights 100 and 50, silencing the second raises the
    // first from 2/3 to 1.
    DeriveAmplitudes(heard);
    return heard;
}

} // namespace stemning
