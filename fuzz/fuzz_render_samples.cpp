// The renderer on arbitrary tables, modes, volumes, vibrato offsets, durations and
// frequencies: always exactly SampleCount bytes, without undefined behaviour. The renderer
// asserts that every value it turns into a sample is finite (assertions are on here).
#include "sample_renderer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    template <typename T> T Take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace stemning;
    Bytes bytes(data, size);
    HarmonicTable table;
    const auto layout = bytes.Take<std::uint8_t>();
    for (int k = 0; k < HarmonicCount; ++k) {
        // Mostly weights in the sliders' range, sometimes anything at all.
        const bool wild = layout & 1;
        const auto s = bytes.Take<std::int32_t>();
        const auto c = bytes.Take<std::int32_t>();
        table.SineCoefficients[k] = wild ? s : s % 101;
        table.CosineCoefficients[k] = wild ? c : c % 101;
    }
    DeriveAmplitudes(table);
    if (layout & 2) {
        for (auto &a : table.Amplitudes) { // amplitudes that do not match the weights
            a = bytes.Take<std::int32_t>();
        }
    }
    static const std::string_view modes[] = {ModeTone, ModePure, ModeTempered, "OTHER"};
    const std::string_view mode = modes[(layout >> 2) & 3];
    const auto volume = bytes.Take<std::uint8_t>();
    const auto vibratoOffset = bytes.Take<std::int32_t>();
    // Mostly short sounds, so that many cases run; now and then up to the full 5 s.
    const auto lengthPick = bytes.Take<std::uint16_t>();
    const std::int32_t durationMs = (layout & 0xF0) == 0xF0 ? lengthPick % 5001 : lengthPick % 101;
    const double frequency = bytes.Take<std::uint32_t>() / static_cast<double>(std::numeric_limits<std::uint32_t>::max()) * 6615.0;

    std::vector<std::uint8_t> stream(3, 0xAB);
    RenderSamples(stream, SampleCount(durationMs), volume, frequency,
                  Voicing{table, mode, vibratoOffset});
    if (stream.size() != 3 + static_cast<std::size_t>(SampleCount(durationMs)) || stream[0] != 0xAB) {
        std::abort();
    }
    return 0;
}
