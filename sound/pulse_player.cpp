#include "pulse_player.h"

#include "playback_stream.h"
#include "pulse_support.h"
#include "wave_image.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace stemning {
namespace {

constexpr pa_usec_t TargetLatency = 50 * PA_USEC_PER_MSEC; // small, so the sound starts at once

void Warn(const std::string &reason) {
    std::fprintf(stderr, "stemning: sound not played: %s\n", reason.c_str());
}

// PipeWire's PulseAudio server mishandles unsigned 8-bit streams (a full-scale negative run at
// the end of a sound, sometimes before it); signed 16 bits play cleanly everywhere and carry
// every 8-bit value exactly: s becomes (s - 128) * 256.
std::vector<std::uint8_t> ToSigned16(std::span<const std::uint8_t> samples) {
    std::vector<std::uint8_t> wide(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<std::uint16_t>((samples[i] - 128) * 256);
        wide[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        wide[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return wide;
}

// One playback on a private main loop: the stream writes the samples as the server asks for
// them and drains, and the loop runs until the sound has been heard or the stream has failed.
class Playback {
public:
    Playback(const WaveContent &wave, const ClientIdentity &identity, std::string_view title,
             const PulseSoundPlayer::Limits &limits)
        : identity_(identity) {
        if (wave.bitsPerSample == 8) {
            widened_ = ToSigned16(wave.samples);
            samples_ = widened_;
        } else {
            samples_ = wave.samples;
        }
        settings_.title = title.empty() ? std::string("Tone") : std::string(title);
        settings_.spec.format = PA_SAMPLE_S16LE;
        settings_.spec.rate = wave.sampleRate;
        settings_.spec.channels = static_cast<std::uint8_t>(wave.channels);
        settings_.connect = limits.connect;
        settings_.stall = limits.stall;
        settings_.onPulseAudio = settings_.onPipeWire = {TargetLatency};
    }

    // Returns an empty text when the sound was played to its end, else the reason it was not.
    std::string Run() {
        const std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa_mainloop_new(), pa_mainloop_free);
        if (!loop) {
            return "no main loop";
        }
        loop_ = loop.get();
        pulse::PlaybackStream stream(pa_mainloop_get_api(loop_), identity_, settings_,
                                     {.ready = {},
                                      .writable = [&](std::size_t wanted) { WriteMore(stream, wanted); },
                                      .drained = [this] { Finish(""); },
                                      .underflow = {},
                                      .failed = [this](const std::string &reason) { Finish(reason); }});
        stream.Connect();
        while (!finished_) {
            if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
                break;
            }
        }
        stream.Close(); // before the loop goes
        return finished_ ? failure_ : "main loop ended";
    }

private:
    void WriteMore(pulse::PlaybackStream &stream, std::size_t wanted) {
        const std::size_t length = std::min(wanted, samples_.size() - written_);
        if (length > 0) {
            if (!stream.Write(samples_.subspan(written_, length))) {
                return;
            }
            written_ += length;
        }
        if (written_ == samples_.size() && !draining_) {
            draining_ = true;
            stream.Drain();
        }
    }

    void Finish(std::string failure) {
        if (finished_) {
            return;
        }
        finished_ = true;
        failure_ = std::move(failure);
        pa_mainloop_quit(loop_, 0);
    }

    const ClientIdentity &identity_;
    pulse::StreamSettings settings_;
    std::vector<std::uint8_t> widened_;
    std::span<const std::uint8_t> samples_;
    pa_mainloop *loop_ = nullptr;
    std::size_t written_ = 0;
    bool draining_ = false;
    bool finished_ = false;
    std::string failure_;
};

} // namespace

PulseSoundPlayer::PulseSoundPlayer() = default;

PulseSoundPlayer::PulseSoundPlayer(Limits limits) : limits_(limits) {}

PulseSoundPlayer::PulseSoundPlayer(ClientIdentity identity) : identity_(std::move(identity)) {}

void PulseSoundPlayer::Play(std::span<const std::uint8_t> waveImage, std::string_view title) {
    const std::optional<WaveContent> wave = ReadWaveImage(waveImage);
    if (!wave) {
        Warn("not a playable WAVE image");
        return;
    }
    if (wave->samples.empty()) {
        return;
    }
    Playback playback(*wave, identity_, title, limits_);
    const std::string failure = playback.Run();
    if (!failure.empty()) {
        pulse::ReportFault("sound not played", failure);
    }
}

} // namespace stemning
