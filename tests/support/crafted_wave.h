#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace stemning::testing {

// A 16-bit mono WAVE file whose header claims `rate` samples a second and `dataBytes` of
// samples: `samples` first, then zeros to the claimed size, as a hole the file system does not
// store, so that a header can claim a gigabyte in a test's folder.
void WriteCraftedWave(const std::filesystem::path &path, std::uint32_t rate, std::uint32_t dataBytes,
                      const std::vector<std::int16_t> &samples);

// The resident memory of this process now, in bytes.
long ResidentBytes();

} // namespace stemning::testing
