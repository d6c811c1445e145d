/*
 * Plays a LiveSignal through PulseAudio until it is told to stop. Each start builds a connection
 * with its own loop thread, which connects to the server, asks which kind it is, opens a stream
 * and then renders samples whenever the server wants more. Changed settings go straight to the
 * signal, which hands them to the loop's thread under its own mutex. Stopping begins a fade and
 * passes the connection to a background task that waits for the fade to be played and then tears
 * everything down, so the caller isn't held up.
 */
#include "live_tone.h"

#include "pulse_support.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace stemning {
namespace {

// What the server holds ahead of the listener, and how much it asks for at a time: short, so
// that a change is heard at once, and long enough that a busy machine does not run the stream
// dry. PipeWire's PulseAudio server drops a graph cycle now and then (a few in a minute, each
// a gap of some 3 ms) unless it may ask for half of what it holds at a time;
// PulseAudio plays 15 ms with 5 ms requests without a gap.
struct Buffering {
    pa_usec_t target, request;
};
constexpr Buffering OnPulseAudio{15 * PA_USEC_PER_MSEC, 5 * PA_USEC_PER_MSEC};
constexpr Buffering OnPipeWire{20 * PA_USEC_PER_MSEC, 10 * PA_USEC_PER_MSEC};

// PipeWire's server names itself along the lines of "PulseAudio (on PipeWire ...)", so the test
// looks for PipeWire anywhere in the name. Without server info or a name, the PulseAudio values
// apply.
Buffering BufferingFor(const pa_server_info *server) {
    const bool pipeWire = server != nullptr && server->server_name != nullptr &&
                          std::string_view(server->server_name).find("PipeWire") != std::string_view::npos;
    return pipeWire ? OnPipeWire : OnPulseAudio;
}

} // namespace

// One stream on its own threaded main loop. Every callback runs on the loop's thread with the
// loop locked; the window's thread takes the lock to look or to stop.
class PulseLiveTone::Connection {
public:
    Connection(const ClientIdentity &identity, const std::string &title, const Limits &limits,
               const LiveSettings &settings, std::function<void()> lost)
        : signal(settings), identity_(identity), title_(title), limits_(limits), lost_(std::move(lost)),
          watch_(limits.stall, [this] { Fail("sound server stopped playing"); }) {
        spec_.format = PA_SAMPLE_S16LE;
        spec_.rate = SampleRate;
        spec_.channels = 1;
    }

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Setting stopping_ under the lock keeps the closing of the stream and context from being
    // reported as a failure. The lock must be released before the loop is stopped: stopping joins
    // the loop's thread, which needs the lock to finish. For the same reason this can't run on
    // that thread.
    ~Connection() {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        stopping_ = true;
        pulse::Close(stream_);
        watch_.Stop();
        pulse::Close(context_);
        for (pa_time_event *timer : {deadline_, stopDeadline_}) {
            if (timer != nullptr) {
                api_->time_free(timer);
            }
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // Everything up to the start of the thread runs without the lock, since no callback can run
    // before then. A failure here calls lost_ on the caller's thread, from inside Start.
    void Begin() {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ == nullptr) {
            Fail("no main loop");
            return;
        }
        api_ = pa_threaded_mainloop_get_api(loop_);
        context_ = pulse::NewContext(api_, identity_);
        if (context_ == nullptr) {
            Fail("no context");
            return;
        }
        pa_context_set_state_callback(context_, OnContextState, this);
        // No autospawn: the program must never leave a sound server of its own behind.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            Fail("sound server: " + ContextError());
            return;
        }
        // One deadline covers the whole way from connecting to a ready stream, not each step of
        // it. OnStreamState frees it once the stream is ready.
        timeval when = pulse::After(limits_.connect.count() * PA_USEC_PER_MSEC);
        deadline_ = api_->time_new(api_, &when, OnDeadline, this);
        if (pa_threaded_mainloop_start(loop_) < 0) {
            Fail("no main loop thread");
        }
    }

    // Fades the tone out from the next sample the server asks for, and returns at once.
    // From here on nothing is reported: the tone is being turned off.
    void BeginFadeOut() {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        stopping_ = true;
        // A stream that never became ready, or has failed, has nothing to fade. fading_ then stays
        // false and WaitFadedOut returns at once.
        if (ready_ && !failed_) {
            fading_ = true;
            signal.FadeOut();
            timeval when = pulse::After(limits_.fadeOut.count() * PA_USEC_PER_MSEC);
            stopDeadline_ = api_->time_new(api_, &when, OnStopDeadline, this);
        }
        pa_threaded_mainloop_unlock(loop_);
    }

    // Waits until the server has played the fade, within the bound.
    void WaitFadedOut() {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        // Waiting releases the lock, so the loop's thread can go on rendering the fade. The drain,
        // a failure and the stop deadline each set their flag before they signal, and the
        // condition is checked again after every wakeup.
        while (fading_ && !drained_ && !failed_ && !stopTimedOut_) {
            pa_threaded_mainloop_wait(loop_);
        }
        pa_threaded_mainloop_unlock(loop_);
    }

    std::optional<std::int64_t> HeardSample() const {
        if (loop_ == nullptr) {
            return std::nullopt;
        }
        pa_threaded_mainloop_lock(loop_);
        pa_usec_t played = 0;
        const bool known = ready_ && !failed_ && pa_stream_get_time(stream_, &played) >= 0;
        pa_threaded_mainloop_unlock(loop_);
        if (!known) {
            return std::nullopt;
        }
        // The stream's time counts from its first sample, and the stream is fed only by Render, so
        // the result is an index into the signal. Multiplying before dividing keeps the fraction:
        // the other way round, any time under a second would become 0.
        return static_cast<std::int64_t>(played * SampleRate / PA_USEC_PER_SEC);
    }

    int Underruns() const { return underruns_.load(); }

    // Change may be called on it without the loop's lock, as the signal guards its pending
    // settings itself.
    LiveSignal signal;

private:
    std::string ContextError() const { return pa_strerror(pa_context_errno(context_)); }

    // The first failure is reported once; failures while the tone is being stopped are not.
    void Fail(const std::string &reason) {
        // A failed stream often brings a failed context after it; this keeps lost_ from being
        // called for both.
        if (failed_) {
            return;
        }
        failed_ = true;
        if (!stopping_) {
            pulse::ReportFault("live tone stopped", reason);
            if (lost_) {
                lost_();
            }
        }
        // Wakes WaitFadedOut, which would otherwise sit until the stop deadline when the server
        // goes away during a fade.
        if (loop_ != nullptr) {
            pa_threaded_mainloop_signal(loop_, 0);
        }
    }

    static void OnContextState(pa_context *context, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // Which server it is decides the buffering.
            if (pa_operation *ask = pa_context_get_server_info(context, OnServerInfo, self)) {
                pa_operation_unref(ask);
            } else {
                self->OpenStream(OnPulseAudio);
            }
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->Fail("sound server: " + self->ContextError());
            break;
        default:
            break;
        }
    }

    static void OnServerInfo(pa_context *, const pa_server_info *server, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        // The answer can arrive after the deadline has already failed the connection, and then no
        // stream may be opened.
        if (!self->failed_) {
            self->OpenStream(BufferingFor(server));
        }
    }

    void OpenStream(const Buffering &buffering) {
        stream_ = pulse::NewNamedStream(context_, title_, spec_);
        if (stream_ == nullptr) {
            Fail("stream: " + ContextError());
            return;
        }
        // The callbacks are set before connecting, so that no state change or request for samples
        // is missed.
        pa_stream_set_state_callback(stream_, OnStreamState, this);
        pa_stream_set_write_callback(stream_, OnWritable, this);
        pa_stream_set_underflow_callback(stream_, OnUnderflow, this);
        const pa_buffer_attr attr = pulse::PlaybackBuffer(spec_, buffering.target, buffering.request);
        // ADJUST_LATENCY asks the server to fit its whole latency to the target, not just this
        // stream's buffer. The two timing flags keep the playing time up to date and interpolated,
        // which HeardSample relies on to answer without a round trip.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            Fail("stream: " + ContextError());
        }
    }

    static void OnStreamState(pa_stream *stream, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            self->ready_ = true;
            // Cleared as well as freed, because the destructor frees whatever timer is still set.
            self->api_->time_free(self->deadline_);
            self->deadline_ = nullptr;
            self->watch_.Start(self->api_, stream);
            pulse::ServerAnswered();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            self->Fail("stream: " + self->ContextError());
            break;
        default:
            break;
        }
    }

    static void OnWritable(pa_stream *stream, std::size_t wanted, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        if (self->draining_) {
            return; // what is written after a drain is asked for would hold the drain up
        }
        // The server asks in bytes and a mono sample takes two: 882 bytes make 441 samples.
        self->samples_.resize(wanted / sizeof(std::int16_t));
        self->signal.Render(self->samples_);
        // With no free callback, PulseAudio copies the data, so samples_ can be reused for the
        // next request.
        if (pa_stream_write(stream, self->samples_.data(), self->samples_.size() * sizeof(std::int16_t), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            self->Fail("write: " + self->ContextError());
            return;
        }
        // The end of the fade has just been written, but the server still holds it. Only the drain
        // tells when it has been played; if the drain can't be requested, the stop deadline ends
        // the wait.
        if (self->signal.FadedOut() && !self->draining_) {
            self->draining_ = true;
            if (pa_operation *drain = pa_stream_drain(stream, OnDrained, self)) {
                pa_operation_unref(drain);
            }
        }
    }

    static void OnDrained(pa_stream *, int, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        self->drained_ = true;
        pa_threaded_mainloop_signal(self->loop_, 0);
    }

    static void OnUnderflow(pa_stream *, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        // Once the tone is being stopped the buffer is meant to run empty, so that doesn't count
        // as an underrun.
        if (!self->stopping_) {
            ++self->underruns_;
        }
    }

    static void OnDeadline(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        if (!self->ready_) {
            self->Fail("sound server did not answer in time");
        }
    }

    static void OnStopDeadline(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        self->stopTimedOut_ = true;
        pa_threaded_mainloop_signal(self->loop_, 0);
    }

    // These three refer to members of the PulseLiveTone, which must therefore outlive its
    // connections, including those still closing in the background.
    const ClientIdentity &identity_;
    const std::string &title_;
    const Limits &limits_;
    std::function<void()> lost_;
    pa_sample_spec spec_{};
    pa_threaded_mainloop *loop_ = nullptr;
    pa_mainloop_api *api_ = nullptr;
    pa_context *context_ = nullptr;
    pa_stream *stream_ = nullptr;
    pa_time_event *deadline_ = nullptr;
    pa_time_event *stopDeadline_ = nullptr;
    std::vector<std::int16_t> samples_;
    // Atomic because Underruns reads it without taking the loop's lock.
    std::atomic<int> underruns_{0};
    pulse::ProgressWatch watch_;
    bool ready_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    bool fading_ = false;
    bool draining_ = false;
    bool drained_ = false;
    bool stopTimedOut_ = false;
};

PulseLiveTone::PulseLiveTone(ClientIdentity identity, std::string title)
    : PulseLiveTone(std::move(identity), std::move(title), Limits{}) {}

PulseLiveTone::PulseLiveTone(ClientIdentity identity, std::string title, Limits limits)
    : identity_(std::move(identity)), title_(std::move(title)), limits_(limits) {}

PulseLiveTone::~PulseLiveTone() {
    // Waiting after the stop keeps identity_, title_ and limits_ alive until the last background
    // task is done with them.
    Stop();
    WaitUntilQuiet();
}

void PulseLiveTone::Start(const LiveSettings &settings, std::function<void()> lost) {
    // The old tone fades out on its own connection while the new one is being set up, so the two
    // may overlap briefly.
    Stop();
    connection_ = std::make_unique<Connection>(identity_, title_, limits_, settings, std::move(lost));
    connection_->Begin();
}

void PulseLiveTone::Change(const LiveSettings &settings) {
    if (connection_) {
        connection_->signal.Change(settings);
    }
}

void PulseLiveTone::Stop() {
    // Drops the tasks that have finished, so the list doesn't grow with each stop. Only finished
    // ones may go: destroying a future from std::async blocks until its task ends.
    std::erase_if(closing_, [](const std::future<void> &closed) {
        return closed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!connection_) {
        return;
    }
    connection_->BeginFadeOut();
    // The future has to be kept, since discarding it here would wait for the fade. The move leaves
    // connection_ empty, so a second Stop does nothing more and Change is ignored until the next
    // Start.
    closing_.push_back(std::async(std::launch::async, [connection = std::move(connection_)]() mutable {
        connection->WaitFadedOut();
        // Destroyed inside the task, so that a finished future also means the stream and its
        // thread are gone.
        connection.reset();
    }));
}

void PulseLiveTone::WaitUntilQuiet() {
    for (std::future<void> &closed : closing_) {
        closed.wait();
    }
    closing_.clear();
}

// The pointer is good only until the next Start or Stop, after which the background task destroys
// the signal.
const LiveSignal *PulseLiveTone::Signal() const { return connection_ ? &connection_->signal : nullptr; }

std::optional<std::int64_t> PulseLiveTone::HeardSample() const {
    return connection_ ? connection_->HeardSample() : std::nullopt;
}

// The count belongs to the current connection, so it begins at 0 with every Start.
int PulseLiveTone::Underruns() const { return connection_ ? connection_->Underruns() : 0; }

} // namespace stemning
