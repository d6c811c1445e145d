// The player's reading of a WAVE image on arbitrary bytes: a broken image is refused, an
// accepted one describes only bytes inside the buffer, and nothing reaches a sound server.
#include "wave_image.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // No server can be reached from here: an image that got through would only warn.
    setenv("PULSE_SERVER", "unix:/nonexistent/stemning-fuzz", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::span<const std::uint8_t> image(data, size);
    const auto content = stemning::ReadWaveImage(image);
    if (!content) {
        return 0;
    }
    const auto *begin = content->samples.data();
    const auto *end = begin + content->samples.size();
    const bool inside = begin >= data && end <= data + size;
    const bool supported = (content->bitsPerSample == 8 || content->bitsPerSample == 16) &&
                           content->channels >= 1 && content->channels <= 8 &&
                           content->sampleRate >= 1 && content->sampleRate <= 384000;
    if (!inside || !supported ||
        content->samples.size() % (content->channels * content->bitsPerSample / 8) != 0) {
        std::abort();
    }
    // The bytes the player would send: touching each one makes ASan check the span.
    unsigned sum = 0;
    for (std::uint8_t b : content->samples) {
        sum += b;
    }
    return static_cast<int>(sum & 0);
}
