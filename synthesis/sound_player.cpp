#include "sound_player.h"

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

// One playback on a private main loop: connect, open a stream, write the samples as the
// server asks for them, drain, and stop at the first failure, when the server cannot be
// reached in time, or when its playback position stops moving.
class Playback {
public:
    Playback(const WaveContent &wave, const ClientIdentity &identity, std::string_view title,
             const PulseSoundPlayer::Limits &limits)
        : identity_(identity), title_(title), limits_(limits),
          watch_(limits.stall, [this] { Finish("sound server stopped playing"); }) {
        if (wave.bitsPerSample == 8) {
            widened_ = ToSigned16(wave.samples);
            samples_ = widened_;
        } else {
            samples_ = wave.samples;
        }
        spec_.format = PA_SAMPLE_S16LE;
        spec_.rate = wave.sampleRate;
        spec_.channels = static_cast<std::uint8_t>(wave.channels);
    }

    Playback(const Playback &) = delete;
    Playback &operator=(const Playback &) = delete;

    ~Playback() {
        pulse::Close(stream_); // before the watch goes, so that no answer reaches it
        watch_.Stop();
        pulse::Close(context_);
        if (deadline_ != nullptr) {
            api_->time_free(deadline_);
        }
        if (loop_ != nullptr) {
            pa_mainloop_free(loop_);
        }
    }

    // Returns an empty text when the sound was played to its end, else the reason it was not.
    std::string Run() {
        loop_ = pa_mainloop_new();
        if (loop_ == nullptr) {
            return "no main loop";
        }
        api_ = pa_mainloop_get_api(loop_);
        context_ = pulse::NewContext(api_, identity_);
        if (context_ == nullptr) {
            return "no context";
        }
        pa_context_set_state_callback(context_, OnContextState, this);
        // No autospawn: the program must never leave a sound server of its own behind.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            return pa_strerror(pa_context_errno(context_));
        }
        timeval when = pulse::After(limits_.connect.count() * PA_USEC_PER_MSEC);
        deadline_ = api_->time_new(api_, &when, OnDeadline, this);
        while (!finished_) {
            if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
                break;
            }
        }
        return finished_ ? failure_ : "main loop ended";
    }

private:
    void Finish(std::string failure) {
        if (finished_) {
            return;
        }
        finished_ = true;
        failure_ = std::move(failure);
        pa_mainloop_quit(loop_, 0);
    }

    std::string ContextError() const { return pa_strerror(pa_context_errno(context_)); }

    static void OnContextState(pa_context *context, void *userdata) {
        auto *self = static_cast<Playback *>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            self->OpenStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->Finish("sound server: " + self->ContextError());
            break;
        default:
            break;
        }
    }

    void OpenStream() {
        stream_ = pulse::NewNamedStream(context_, title_.empty() ? std::string_view("Tone") : title_, spec_);
        if (stream_ == nullptr) {
            Finish("stream: " + ContextError());
            return;
        }
        pa_stream_set_state_callback(stream_, OnStreamState, this);
        pa_stream_set_write_callback(stream_, OnWritable, this);
        const pa_buffer_attr attr = pulse::PlaybackBuffer(spec_, TargetLatency);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0) {
            Finish("stream: " + ContextError());
        }
    }

    static void OnStreamState(pa_stream *stream, void *userdata) {
        auto *self = static_cast<Playback *>(userdata);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // From here the watch takes over from the connection's deadline: the sound may
            // take as long as the server needs, as long as it keeps playing.
            self->api_->time_free(self->deadline_);
            self->deadline_ = nullptr;
            self->watch_.Start(self->api_, stream);
            pulse::ServerAnswered();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            self->Finish("stream: " + self->ContextError());
            break;
        default:
            break;
        }
    }

    static void OnWritable(pa_stream *stream, std::size_t wanted, void *userdata) {
        auto *self = static_cast<Playback *>(userdata);
        const auto &samples = self->samples_;
        const std::size_t length = std::min(wanted, samples.size() - self->written_);
        if (length > 0) {
            if (pa_stream_write(stream, samples.data() + self->written_, length, nullptr, 0,
                                PA_SEEK_RELATIVE) < 0) {
                self->Finish("write: " + self->ContextError());
                return;
            }
            self->written_ += length;
        }
        if (self->written_ == samples.size() && !self->draining_) {
            self->draining_ = true;
            pa_operation *drain = pa_stream_drain(stream, OnDrained, self);
            if (drain == nullptr) {
                self->Finish("drain: " + self->ContextError());
                return;
            }
            pa_operation_unref(drain);
        }
    }

    static void OnDrained(pa_stream *, int success, void *userdata) {
        auto *self = static_cast<Playback *>(userdata);
        self->Finish(success ? "" : "drain: " + self->ContextError());
    }

    static void OnDeadline(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata) {
        static_cast<Playback *>(userdata)->Finish("sound server did not answer in time");
    }

    const ClientIdentity &identity_;
    std::string title_;
    const PulseSoundPlayer::Limits &limits_;
    std::vector<std::uint8_t> widened_;
    std::span<const std::uint8_t> samples_;
    pa_sample_spec spec_{};
    pa_mainloop *loop_ = nullptr;
    pa_mainloop_api *api_ = nullptr;
    pa_context *context_ = nullptr;
    pa_stream *stream_ = nullptr;
    pa_time_event *deadline_ = nullptr;
    std::size_t written_ = 0;
    pulse::ProgressWatch watch_;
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
