#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace stemning {

// Plays a finished WAVE image from memory and returns when it has been heard to its end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // `title` names the sound for the desktop's volume mixer.
    virtual void Play(std::span<const std::uint8_t> waveImage, std::string_view title) = 0;
};

// How the program introduces itself to the sound server, so that a desktop's mixer can show
// its streams under its own name and icon.
struct ClientIdentity {
    std::string name = "stemning"; // the display name
    std::string id;                // the desktop file's id
    std::string iconName;
    std::string version;
    // What the mixer names the program's streams that last: the live tone and a recording, in
    // the window's language.
    std::string liveToneName = "Lyt vedvarende til tonen";
    std::string recordingName = "Optag en tone";
};

} // namespace stemning
