/*
 * Runs one playback stream through libpulse's asynchronous calls, each step started by the
 * callback of the one before. Connect starts the context; once that is ready the buffering is
 * chosen, if need be after asking which server it is, and Open makes the stream. When the stream
 * is ready, the progress watch replaces the connection deadline and the owner's handlers take
 * over. Errors from these steps meet in Fail, which reports the first and leaves closing to the
 * owner.
 */
#include "playback_stream.h"

#include "pulse_support.h"

#include <string_view>
#include <utility>

namespace stemning::pulse {
namespace {

// The server information is null when the query fails; that counts as not PipeWire, so the
// PulseAudio buffering is used.
bool IsPipeWire(const pa_server_info *server) {
    return server != nullptr && server->server_name != nullptr &&
           std::string_view(server->server_name).find("PipeWire") != std::string_view::npos;
}

// Times become bytes by the sample format: 15 ms of 16-bit mono at 48000 Hz is 1440 bytes. A field
// set to the largest 32-bit value leaves the choice to the server, which is also what a request of
// 0 means.
pa_buffer_attr BufferAttributes(const pa_sample_spec &spec, const Buffering &buffering) {
    constexpr auto ServersChoice = static_cast<std::uint32_t>(-1);
    pa_buffer_attr attr{};
    attr.maxlength = ServersChoice;
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(buffering.target, &spec));
    attr.prebuf = ServersChoice;
    attr.minreq = buffering.request > 0 ? static_cast<std::uint32_t>(pa_usec_to_bytes(buffering.request, &spec))
                                        : ServersChoice;
    attr.fragsize = ServersChoice;
    return attr;
}

} // namespace

// The watch reads the stall time from settings_, since the parameter has been moved from by then;
// settings_ must therefore stay declared before watch_.
PlaybackStream::PlaybackStream(pa_mainloop_api *api, const ClientIdentity &identity, StreamSettings settings,
                               StreamHandlers handlers)
    : api_(api), identity_(identity), settings_(std::move(settings)), handlers_(std::move(handlers)),
      watch_(std::make_unique<ProgressWatch>(settings_.stall, [this] { Fail("sound server stopped playing"); })) {}

PlaybackStream::~PlaybackStream() { Close(); }

void PlaybackStream::Connect() {
    context_ = NewContext(api_, identity_);
    if (context_ == nullptr) {
        Fail("no context");
        return;
    }
    // Set before connecting, so that no change of state is missed.
    pa_context_set_state_callback(context_, OnContextState, this);
    // No autospawn: the program must never leave a sound server of its own behind.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Fail(Error("sound server"));
        return;
    }
    // One deadline covers both reaching the server and opening the stream; it is removed only when
    // the stream is ready or on Close().
    timeval when = After(settings_.connect.count() * PA_USEC_PER_MSEC);
    deadline_ = api_->time_new(api_, &when, OnDeadline, this);
}

bool PlaybackStream::Write(std::span<const std::uint8_t> bytes) {
    if (pa_stream_write(stream_, bytes.data(), bytes.size(), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        Fail(Error("write"));
        return false;
    }
    return true;
}

void PlaybackStream::Drain() {
    pa_operation *drain = pa_stream_drain(stream_, OnDrained, this);
    if (drain == nullptr) {
        Fail(Error("drain"));
        return;
    }
    // This gives up only our reference; the drain goes on and OnDrained is still called.
    pa_operation_unref(drain);
}

std::optional<pa_usec_t> PlaybackStream::PlayedTime() const {
    pa_usec_t played = 0;
    // The time query can also fail on a ready stream, while the server has sent no timing yet;
    // that too gives no value.
    if (!ready_ || failed_ || pa_stream_get_time(stream_, &played) < 0) {
        return std::nullopt;
    }
    return played;
}

// The stream goes before the context it belongs to. Clearing deadline_ keeps a second call, such
// as the destructor's after an explicit Close(), from freeing the timer twice.
void PlaybackStream::Close() {
    pulse::Close(stream_);
    watch_->Stop(); // after the stream, so that no answer about its position reaches it
    pulse::Close(context_);
    if (deadline_ != nullptr) {
        api_->time_free(deadline_);
        deadline_ = nullptr;
    }
}

void PlaybackStream::Fail(const std::string &reason) {
    if (failed_) {
        return;
    }
    // Set before the handler runs, so that a further failure caused from within it is dropped.
    failed_ = true;
    if (handlers_.failed) {
        handlers_.failed(reason);
    }
}

// Reads the context's latest error, so it has to be called before another libpulse call can
// replace that.
std::string PlaybackStream::Error(const char *what) const {
    return std::string(what) + ": " + pa_strerror(pa_context_errno(context_));
}

void PlaybackStream::Open(const Buffering &buffering) {
    stream_ = NewNamedStream(context_, settings_.title, settings_.spec);
    if (stream_ == nullptr) {
        Fail(Error("stream"));
        return;
    }
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_write_callback(stream_, OnWritable, this);
    pa_stream_set_underflow_callback(stream_, OnUnderflow, this);
    const pa_buffer_attr attr = BufferAttributes(settings_.spec, buffering);
    const auto timing = settings_.followTiming ? PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE : 0;
    // PA_STREAM_ADJUST_LATENCY asks the server to fit the device's own latency to the target, so
    // that the target covers the whole delay and not just the stream's buffer.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | timing);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        Fail(Error("stream"));
    }
}

void PlaybackStream::OnContextState(pa_context *context, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // With equal bufferings the answer could change nothing, so the round trip to the server
        // is saved.
        if (self->settings_.onPipeWire == self->settings_.onPulseAudio) {
            self->Open(self->settings_.onPulseAudio);
        } else if (pa_operation *ask = pa_context_get_server_info(context, OnServerInfo, self)) {
            pa_operation_unref(ask); // which server it is decides the buffering
        } else {
            // The question could not be sent; the stream opens with the PulseAudio figures instead
            // of failing.
            self->Open(self->settings_.onPulseAudio);
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        self->Fail(self->Error("sound server"));
        break;
    default:
        break;
    }
}

void PlaybackStream::OnServerInfo(pa_context *, const pa_server_info *server, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    // The answer may arrive after the deadline has failed the connection; no stream is opened
    // then.
    if (!self->failed_) {
        self->Open(IsPipeWire(server) ? self->settings_.onPipeWire : self->settings_.onPulseAudio);
    }
}

void PlaybackStream::OnStreamState(pa_stream *stream, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        // From here the watch takes over from the connection's deadline: the sound may take as
        // long as the server needs, as long as it keeps playing.
        self->ready_ = true;
        // Freed and cleared together, because Close() frees whatever deadline_ still points to.
        self->api_->time_free(self->deadline_);
        self->deadline_ = nullptr;
        self->watch_->Start(self->api_, stream);
        ServerAnswered();
        // Called last, when ready_ is set and the watch runs, so the handler may already ask for
        // PlayedTime().
        if (self->handlers_.ready) {
            self->handlers_.ready();
        }
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        self->Fail(self->Error("stream"));
        break;
    default:
        break;
    }
}

void PlaybackStream::OnWritable(pa_stream *, std::size_t bytes, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    if (!self->failed_ && self->handlers_.writable) {
        self->handlers_.writable(bytes);
    }
}

// Running dry is passed on but is no failure in itself; the watch judges whether playback has
// stopped.
void PlaybackStream::OnUnderflow(pa_stream *, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    if (self->handlers_.underflow) {
        self->handlers_.underflow();
    }
}

void PlaybackStream::OnDrained(pa_stream *, int success, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    if (!success) {
        self->Fail(self->Error("drain"));
    } else if (self->handlers_.drained) {
        self->handlers_.drained();
    }
}

// Catches a server that stays silent, where no state callback would report a failure. If something
// has already failed, Fail ignores this one.
void PlaybackStream::OnDeadline(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata) {
    auto *self = static_cast<PlaybackStream *>(userdata);
    if (!self->ready_) {
        self->Fail("sound server did not answer in time");
    }
}

} // namespace stemning::pulse
