// The sound functions, linked in: libpulse and libsndfile through the classes of this folder
// and of recording/.
#include "audio.h"
#include "pulse_live_tone.h"
#include "pulse_player.h"

namespace stemning::audio {

std::unique_ptr<SoundPlayer> MakePlayer(const ClientIdentity &identity) {
    return std::make_unique<PulseSoundPlayer>(identity);
}

std::unique_ptr<LiveTone> MakeLiveTone(const ClientIdentity &identity) {
    return std::make_unique<PulseLiveTone>(identity, identity.liveToneName);
}

sound::Recorded RecordDefaultInput(const ClientIdentity &identity, double seconds,
                                   const std::function<void(float)> &level, const std::function<bool()> &cancelled) {
    return sound::RecordDefaultInput(identity, seconds, level, cancelled);
}

recording::Recording ReadRecording(const std::string &path, const recording::ReadWatch &watch) {
    return recording::ReadRecording(path, watch);
}

void PrepareInBackground() {}

} // namespace stemning::audio
