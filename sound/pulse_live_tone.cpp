#include "pulse_live_tone.h"

#include "playback_stream.h"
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
constexpr pulse::Buffering OnPulseAudio{15 * PA_USEC_PER_MSEC, 5 * PA_USEC_PER_MSEC};
constexpr pulse::Buffering OnPipeWire{20 * PA_USEC_PER_MSEC, 10 * PA_USEC_PER_MSEC};

} // namespace

// One stream on its own threaded main loop. Every callback runs on the loop's thread with the
// loop locked; the window's thread takes the lock to look or to stop.
class PulseLiveTone::Connection {
public:
    Connection(const ClientIdentity &identity, const std::string &title, const Limits &limits,
               const LiveSettings &settings, std::function<void()> lost)
        : signal(settings), identity_(identity), limits_(limits), lost_(std::move(lost)) {
        settings_.title = title;
        settings_.spec.format = PA_SAMPLE_S16LE;
        settings_.spec.rate = SampleRate;
        settings_.spec.channels = 1;
        settings_.connect = limits.connect;
        settings_.stall = limits.stall;
        settings_.onPulseAudio = OnPulseAudio;
        settings_.onPipeWire = OnPipeWire;
        settings_.followTiming = true;
    }

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    ~Connection() {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        stopping_ = true;
        stream_->Close();
        if (stopDeadline_ != nullptr) {
            api_->time_free(stopDeadline_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        stream_.reset();
        pa_threaded_mainloop_free(loop_);
    }

    void Begin() {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ == nullptr) {
            Fail("no main loop");
            return;
        }
        api_ = pa_threaded_mainloop_get_api(loop_);
        stream_ = std::make_unique<pulse::PlaybackStream>(
            api_, identity_, settings_,
            pulse::StreamHandlers{.ready = [this] { ready_ = true; },
                                  .writable = [this](std::size_t wanted) { WriteMore(wanted); },
                                  .drained = [this] { Drained(); },
                                  .underflow = [this] { CountUnderrun(); },
                                  .failed = [this](const std::string &reason) { Fail(reason); }});
        stream_->Connect();
        if (!failed_ && pa_threaded_mainloop_start(loop_) < 0) {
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
        const std::optional<pa_usec_t> played = stream_->PlayedTime();
        pa_threaded_mainloop_unlock(loop_);
        if (!played) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(*played * SampleRate / PA_USEC_PER_SEC);
    }

    int Underruns() const { return underruns_.load(); }

    LiveSignal signal;

private:
    // The first failure is reported once; failures while the tone is being stopped are not.
    void Fail(const std::string &reason) {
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
        if (loop_ != nullptr) {
            pa_threaded_mainloop_signal(loop_, 0);
        }
    }

    void WriteMore(std::size_t wanted) {
        if (draining_) {
            return; // what is written after a drain is asked for would hold the drain up
        }
        samples_.resize(wanted / sizeof(std::int16_t));
        signal.Render(samples_);
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(samples_.data());
        if (!stream_->Write({bytes, samples_.size() * sizeof(std::int16_t)})) {
            return;
        }
        if (signal.FadedOut()) {
            draining_ = true;
            stream_->Drain();
        }
    }

    void Drained() {
        drained_ = true;
        pa_threaded_mainloop_signal(loop_, 0);
    }

    void CountUnderrun() {
        if (!stopping_) {
            ++underruns_;
        }
    }

    static void OnStopDeadline(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata) {
        auto *self = static_cast<Connection *>(userdata);
        self->stopTimedOut_ = true;
        pa_threaded_mainloop_signal(self->loop_, 0);
    }

    const ClientIdentity &identity_;
    const Limits &limits_;
    std::function<void()> lost_;
    pulse::StreamSettings settings_;
    pa_threaded_mainloop *loop_ = nullptr;
    pa_mainloop_api *api_ = nullptr;
    std::unique_ptr<pulse::PlaybackStream> stream_;
    pa_time_event *stopDeadline_ = nullptr;
    std::vector<std::int16_t> samples_;
    std::atomic<int> underruns_{0};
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
    Stop();
    WaitUntilQuiet();
}

void PulseLiveTone::Start(const LiveSettings &settings, std::function<void()> lost) {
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
    std::erase_if(closing_, [](const std::future<void> &closed) {
        return closed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!connection_) {
        return;
    }
    connection_->BeginFadeOut();
    closing_.push_back(std::async(std::launch::async, [connection = std::move(connection_)]() mutable {
        connection->WaitFadedOut();
        connection.reset();
    }));
}

void PulseLiveTone::WaitUntilQuiet() {
    for (std::future<void> &closed : closing_) {
        closed.wait();
    }
    closing_.clear();
}

const LiveSignal *PulseLiveTone::Signal() const { return connection_ ? &connection_->signal : nullptr; }

std::optional<std::int64_t> PulseLiveTone::HeardSample() const {
    return connection_ ? connection_->HeardSample() : std::nullopt;
}

int PulseLiveTone::Underruns() const { return connection_ ? connection_->Underruns() : 0; }

} // namespace stemning
