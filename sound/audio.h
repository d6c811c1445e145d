#pragma once
// What the window and the command line need of sound: a player for finished sounds, the live
// tone, recording the desktop's default input, and reading a recording from a file. The
// program reaches them through a module of its own that it loads once the window is up
// (audio_loader.cpp), so that starting it does not wait for libpulse and libsndfile; the tests
// link them directly (audio_direct.cpp). Both give the same functions.
#include "live_tone.h"
#include "read_recording.h"
#include "recorder.h"
#include "sound_player.h"

#include <functional>
#include <memory>
#include <string>

namespace stemning::audio {

std::unique_ptr<SoundPlayer> MakePlayer(const ClientIdentity &identity);
std::unique_ptr<LiveTone> MakeLiveTone(const ClientIdentity &identity);
sound::Recorded RecordDefaultInput(const ClientIdentity &identity, double seconds,
                                   const std::function<void(float)> &level, const std::function<bool()> &cancelled);
recording::Recording ReadRecording(const std::string &path, const recording::ReadWatch &watch = {});

// Starts bringing the sound code in on a thread of its own, so that the first click finds it
// ready; a call that needs it before then waits for it. Does nothing where it is linked in.
void PrepareInBackground();

} // namespace stemning::audio
