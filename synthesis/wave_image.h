#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace stemning {

// A complete RIFF/WAVE file held in memory: header, then the samples.
using WaveImage = std::vector<std::uint8_t>;

inline constexpr std::uint16_t ChannelCount = 1;
inline constexpr std::size_t WaveHeaderSize = 46;

// Writes the 46-byte header of an 8-bit mono PCM image with `sampleCount` samples at
// SampleRate: "RIFF", N + 38, "WAVE", "fmt ", 18, the 18-byte format record, "data", N.
void WriteWaveHeader(WaveImage &image, std::int32_t sampleCount);

// What a player needs of an image: its PCM format and its data chunk.
struct WaveContent {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::uint8_t> samples;
};

// Reads an integer-PCM WAVE image (8 or 16 bits, 1 to 8 channels). Returns nothing for a
// truncated, inconsistent or unsupported image; never reads outside `image`.
std::optional<WaveContent> ReadWaveImage(std::span<const std::uint8_t> image);

} // namespace stemning
