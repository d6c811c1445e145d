#include "level_meter.h"

#include <algorithm>
#include <cmath>

namespace stemning {

double LevelDb(double rms) {
    if (!(rms > 0)) {
        return MeterFloorDb; // silence, and a value that is not a number
    }
    return std::max(MeterFloorDb, 20 * std::log10(rms));
}

double MeterShare(double db) { return std::clamp((db - MeterFloorDb) / -MeterFloorDb, 0.0, 1.0); }

} // namespace stemning
