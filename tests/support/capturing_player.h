#pragma once

#include "sound_player.h"
#include "wave_image.h"

#include <vector>

namespace stemning::testing {

// Keeps the images it is given instead of playing them.
class CapturingPlayer : public SoundPlayer {
public:
    void Play(std::span<const std::uint8_t> image) override {
        images.emplace_back(image.begin(), image.end());
    }
    std::vector<WaveImage> images;
};

} // namespace stemning::testing
