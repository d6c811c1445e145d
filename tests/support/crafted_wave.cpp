/*
 * Writes WAVE files whose headers may claim far more sound than the samples given, and reads this
 * process's resident memory from Linux's /proc.
 */
#include "crafted_wave.h"

#include <fstream>
#include <string>

namespace stemning::testing {
namespace {

// Lowest byte first, as RIFF wants, whatever the host's byte order: 44100 in 4 bytes goes out as
// 44 ac 00 00.
void Put(std::ofstream &out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

void WriteCraftedWave(const std::filesystem::path &path, std::uint32_t rate, std::uint32_t dataBytes,
                      const std::vector<std::int16_t> &samples) {
    {
        std::ofstream out(path, std::ios::binary);
        out.write("RIFF", 4);
        Put(out, 36 + dataBytes, 4);
        out.write("WAVEfmt ", 8);
        Put(out, 16, 4);
        Put(out, 1, 2); // PCM
        Put(out, 1, 2); // mono
        Put(out, rate, 4);
        Put(out, 2 * rate, 4);
        Put(out, 2, 2);
        Put(out, 16, 2);
        out.write("data", 4);
        Put(out, dataBytes, 4);
        for (std::int16_t s : samples) {
            Put(out, static_cast<std::uint16_t>(s), 2);
        }
    }
    // The inner block has closed the stream, so buffered bytes are written before the size is set;
    // samples beyond dataBytes are cut off.
    std::filesystem::resize_file(path, 44 + std::uintmax_t(dataBytes));
}

long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // stol skips the padding and stops before the unit, kB of 1024 bytes.
            return std::stol(line.substr(6)) * 1024;
        }
    }
    return 0;
}

} // namespace stemning::testing
