#pragma once

#include "sound_player.h"
#include "wave_image.h"

#include <string>
#include <vector>

namespace stemning::testing {

// Keeps the images it is given instead of playing them.
class CapturingPlayer : public SoundPlayer {
public:
    void Play(std::span<const std::uint8_t> image, std::string_view title) override {
        images.emplace_back(image.begin(), image.end());
        titles.emplace_back(title);
    }
    std::vector<WaveImage> images;
    std::vector<std::string> titles;
};

} // namespace stemning::testing
