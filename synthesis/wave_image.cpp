/*
 * Writes the header of an 8-bit PCM WAVE image and reads such images back, along with 16-bit ones.
 * The writer appends fixed fields in file order, and the sample bytes are expected to follow. The
 * reader checks the outer RIFF size, then walks the chunks until it reaches the data, which must
 * come after a format chunk. Its result views the samples inside the given image, so that image
 * must outlive it.
 */
#include "wave_image.h"

#include "sample_renderer.h"

#include <array>
#include <cstring>
#include <string_view>

namespace stemning {
namespace {

constexpr std::string_view RiffTag = "RIFF";
constexpr std::string_view WaveTag = "WAVE";
constexpr std::string_view FormatTag = "fmt ";
constexpr std::string_view DataTag = "data";
constexpr std::uint32_t FormatChunkSize = 18; // the PCM record plus its extra-size field
constexpr std::uint16_t IntegerPcm = 1;
constexpr std::uint16_t BitsPerSample = 8;

void PutTag(WaveImage &image, std::string_view tag) { image.insert(image.end(), tag.begin(), tag.end()); }

// Lowest byte first, whatever the processor's own order: 11025 in 4 bytes becomes 11 2B 00 00 in
// hex.
void PutLittleEndian(WaveImage &image, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        image.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Does no bounds check; the caller must have made sure that `count` bytes exist from `at`.
std::uint32_t GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    return std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

struct FormatRecord {
    std::uint16_t tag, channels;
    std::uint32_t samplesPerSecond, averageBytesPerSecond;
    std::uint16_t blockAlign, bitsPerSample, extraSize;
};

FormatRecord PcmFormat() {
    FormatRecord f{};
    f.tag = IntegerPcm;
    f.channels = ChannelCount;
    f.samplesPerSecond = SampleRate;
    f.bitsPerSample = BitsPerSample;
    f.blockAlign = static_cast<std::uint16_t>((f.channels * f.bitsPerSample) >> 3);
    f.averageBytesPerSecond = f.blockAlign * f.samplesPerSecond;
    f.extraSize = 0;
    return f;
}

// Written field by field, so struct padding never reaches the image. The widths must add up to
// FormatChunkSize, here 18.
void PutFormatRecord(WaveImage &image, const FormatRecord &f) {
    PutLittleEndian(image, f.tag, 2);
    PutLittleEndian(image, f.channels, 2);
    PutLittleEndian(image, f.samplesPerSecond, 4);
    PutLittleEndian(image, f.averageBytesPerSecond, 4);
    PutLittleEndian(image, f.blockAlign, 2);
    PutLittleEndian(image, f.bitsPerSample, 2);
    PutLittleEndian(image, f.extraSize, 2);
}

} // namespace

// `n` serves as a byte length, which holds while a sample takes one byte. The RIFF size leaves out
// its own 8-byte chunk header: 27562 samples give 38 + 27562 = 27600.
void WriteWaveHeader(WaveImage &image, std::int32_t sampleCount) {
    const auto n = static_cast<std::uint32_t>(sampleCount);
    const std::uint32_t riffSize = static_cast<std::uint32_t>(WaveTag.size() + FormatTag.size() + 4 +
                                                              FormatChunkSize + DataTag.size() + 4) +
                                   n;
    PutTag(image, RiffTag);
    PutLittleEndian(image, riffSize, 4);
    PutTag(image, WaveTag);
    PutTag(image, FormatTag);
    PutLittleEndian(image, FormatChunkSize, 4);
    PutFormatRecord(image, PcmFormat());
    PutTag(image, DataTag);
    PutLittleEndian(image, n, 4);
}

std::optional<WaveContent> ReadWaveImage(std::span<const std::uint8_t> image) {
    constexpr std::size_t ChunkHeader = 8;
    if (image.size() < 12 || !HasTag(image, 0, RiffTag) || !HasTag(image, 8, WaveTag)) {
        return std::nullopt;
    }
    // Summed in 64 bits, so a claimed size near the 32-bit limit cannot wrap to a small one.
    const std::uint64_t riffEnd = std::uint64_t{GetLittleEndian(image, 4, 4)} + 8;
    if (riffEnd > image.size() || riffEnd < 12) {
        return std::nullopt; // the header claims more than the image holds
    }
    // Bytes beyond the RIFF chunk are ignored from here on.
    const auto riff = image.first(static_cast<std::size_t>(riffEnd));

    std::optional<WaveContent> content;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    // The subtraction is unsigned and relies on `at` never passing the end, which the check at the
    // bottom of the loop keeps true.
    while (riff.size() - at >= ChunkHeader) {
        const std::uint64_t size = GetLittleEndian(riff, at + 4, 4);
        const std::size_t body = at + ChunkHeader;
        // Compared with what remains instead of adding to `body`, so a huge size cannot overflow.
        if (size > riff.size() - body) {
            return std::nullopt;
        }
        if (HasTag(riff, at, FormatTag)) {
            // The 16 bytes cover each field read below; a longer record, such as the 18-byte one
            // written here, passes too.
            if (size < 16 || GetLittleEndian(riff, body, 2) != IntegerPcm) {
                return std::nullopt;
            }
            content.emplace();
            content->channels = static_cast<std::uint16_t>(GetLittleEndian(riff, body + 2, 2));
            content->sampleRate = GetLittleEndian(riff, body + 4, 4);
            content->bitsPerSample = static_cast<std::uint16_t>(GetLittleEndian(riff, body + 14, 2));
            haveFormat = true;
        } else if (HasTag(riff, at, DataTag)) {
            if (!haveFormat) {
                return std::nullopt;
            }
            content->samples = riff.subspan(body, static_cast<std::size_t>(size));
            haveData = true;
            break;
        }
        // A 5-byte body advances by 6. The data chunk leaves the loop before this step, so it
        // needs no pad byte.
        at = body + static_cast<std::size_t>(size) + (size & 1); // chunks are padded to even sizes
        if (at > riff.size()) {
            return std::nullopt;
        }
    }
    if (!haveData) {
        return std::nullopt;
    }
    const bool supported = (content->bitsPerSample == 8 || content->bitsPerSample == 16) &&
                           content->channels >= 1 && content->channels <= 8 &&
                           content->sampleRate >= 1 && content->sampleRate <= 384000;
    const std::size_t frame = content->channels * (content->bitsPerSample / 8u);
    // `supported` is tested first because zero channels or fewer than 8 bits make `frame` 0, and
    // the remainder would divide by it. Empty data passes.
    if (!supported || content->samples.size() % frame != 0) {
        return std::nullopt;
    }
    return content;
}

} // namespace stemning
