#pragma once

#include "sound_player.h"

#include <functional>
#include <memory>

namespace stemning::ui {

// Runs `work` on a worker thread while the window's event loop goes on without user input, and
// returns when it is done.
void RunResponsively(const std::function<void()> &work);

// Plays through another player on a worker thread while the window's event loop goes on
// without user input: the window repaints and answers the window manager during the sound,
// and what the user clicks or types meanwhile waits until the sound has ended. Play still
// returns only when the sound has been heard.
class ResponsivePlayer : public SoundPlayer {
public:
    explicit ResponsivePlayer(std::unique_ptr<SoundPlayer> inner);
    void Play(std::span<const std::uint8_t> waveImage, std::string_view title) override;

private:
    std::unique_ptr<SoundPlayer> inner_;
};

} // namespace stemning::ui
