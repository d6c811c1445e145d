/*
 * Wraps the libpulse handles and timers that playing and recording streams share. A caller makes a
 * context, makes a stream on it, and lets go of both through Close, stream first. ProgressWatch
 * runs on that same loop: a timer tick asks for the stream's timing, the answer records movement,
 * and a later tick compares the time since then with the allowed stall. Fault reports from
 * different threads meet in one process-wide log behind a mutex, which drops repeats until time
 * passes or a stream opens.
 */
#include "pulse_support.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace stemning::pulse {
namespace {

struct ProplistDeleter {
    void operator()(pa_proplist *list) const { pa_proplist_free(list); }
};
using Proplist = std::unique_ptr<pa_proplist, ProplistDeleter>;

// A property list of the entries whose values are not empty.
Proplist MakeProplist(std::initializer_list<std::pair<const char *, std::string_view>> entries) {
    Proplist list(pa_proplist_new());
    for (const auto &[key, value] : entries) {
        if (!value.empty()) {
            // The key needs a terminated C string, which a string_view does not promise, hence the
            // copy.
            pa_proplist_sets(list.get(), key, std::string(value).c_str());
        }
    }
    return list;
}

// A stream the desktop's mixer shows under `name`, as music (some mixers hide event streams).
Proplist StreamProperties(std::string_view name) {
    return MakeProplist({{PA_PROP_MEDIA_ROLE, "music"}, {PA_PROP_MEDIA_NAME, name}});
}

constexpr pa_usec_t WatchInterval = 100 * PA_USEC_PER_MSEC;
// Streams that notice one fault of the server notice it within this much of each other: the
// player when the server dies under its sound, and the live tone reconnecting right after.
constexpr pa_usec_t SameFault = 3 * PA_USEC_PER_SEC;

struct FaultLog {
    std::mutex mutex;
    std::optional<pa_usec_t> lastReported; // none once a stream has been opened since
};

// A function-local static is built on first use, and the language makes that safe when two threads
// arrive together.
FaultLog &Faults() {
    static FaultLog log;
    return log;
}

} // namespace

pa_context *NewContext(pa_mainloop_api *api, const ClientIdentity &identity) {
    const Proplist client = MakeProplist({{PA_PROP_APPLICATION_NAME, identity.name},
                                          {PA_PROP_APPLICATION_ID, identity.id},
                                          {PA_PROP_APPLICATION_ICON_NAME, identity.iconName},
                                          {PA_PROP_APPLICATION_VERSION, identity.version}});
    // libpulse copies the properties, so the list may be freed when this returns.
    return pa_context_new_with_proplist(api, identity.name.c_str(), client.get());
}

timeval After(pa_usec_t delay) {
    timeval now{};
    pa_gettimeofday(&now);
    return *pa_timeval_add(&now, delay);
}

pa_stream *NewNamedStream(pa_context *context, std::string_view name, const pa_sample_spec &spec) {
    return pa_stream_new_with_proplist(context, std::string(name).c_str(), &spec, nullptr, StreamProperties(name).get());
}

void Close(pa_stream *&stream) {
    if (stream == nullptr) {
        return;
    }
    // Callbacks go first, since disconnecting changes the state and would otherwise call back into
    // an owner that is shutting down.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void Close(pa_context *&context) {
    if (context == nullptr) {
        return;
    }
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

pa_usec_t Now() {
    timeval now{};
    pa_gettimeofday(&now);
    return pa_timeval_load(&now);
}

ProgressWatch::ProgressWatch(std::chrono::milliseconds stall, std::function<void()> stalled)
    : stall_(stall), stalled_(std::move(stalled)) {}

ProgressWatch::~ProgressWatch() { Stop(); }

void ProgressWatch::Stop() {
    if (timer_ != nullptr) {
        api_->time_free(timer_);
        timer_ = nullptr;
    }
}

void ProgressWatch::Start(pa_mainloop_api *api, pa_stream *stream) {
    api_ = api;
    stream_ = stream;
    // The stall allowance counts from here, so a stream whose first answer never comes is still
    // reported.
    lastProgress_ = Now();
    timeval when = After(WatchInterval);
    timer_ = api_->time_new(api_, &when, OnTick, this);
}

void ProgressWatch::OnTick(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata) {
    auto *self = static_cast<ProgressWatch *>(userdata);
    if (self->reported_) {
        return;
    }
    // With a stall of 1000 ms and ticks 100 ms apart, the report comes roughly 1000 to 1100 ms
    // after the last movement.
    if (Now() - self->lastProgress_ > static_cast<pa_usec_t>(self->stall_.count()) * PA_USEC_PER_MSEC) {
        // The timer fires once per arming, so returning without time_restart ends the watch.
        // Nothing of the watch is touched after the callback, which may therefore call Stop.
        self->reported_ = true;
        self->stalled_();
        return;
    }
    // At most one request is in flight, so a frozen server does not gather a queue of them.
    // Dropping the operation's reference does not cancel it.
    if (!self->asking_) {
        if (pa_operation *ask = pa_stream_update_timing_info(self->stream_, OnTimingInfo, self)) {
            self->asking_ = true;
            pa_operation_unref(ask);
        }
    }
    timeval when = After(WatchInterval);
    self->api_->time_restart(self->timer_, &when);
}

void ProgressWatch::OnTimingInfo(pa_stream *stream, int success, void *userdata) {
    auto *self = static_cast<ProgressWatch *>(userdata);
    self->asking_ = false;
    // A failed answer leaves lastProgress_ alone, so repeated failures run into the stall limit
    // too.
    const pa_timing_info *timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing == nullptr) {
        return;
    }
    const Position now{timing->read_index, timing->sink_usec};
    if (now != self->position_) {
        self->position_ = now;
        self->lastProgress_ = Now();
    }
}

void ReportFault(std::string_view what, const std::string &reason) {
    FaultLog &log = Faults();
    const std::lock_guard lock(log.mutex);
    const pa_usec_t now = Now();
    // A dropped report does not extend the window: of faults at 0, 2 and 4 s, the first and the
    // last are told.
    if (log.lastReported && now - *log.lastReported < SameFault) {
        return;
    }
    log.lastReported = now;
    std::fprintf(stderr, "stemning: %.*s: %s\n", static_cast<int>(what.size()), what.data(), reason.c_str());
}

void ServerAnswered() {
    FaultLog &log = Faults();
    const std::lock_guard lock(log.mutex);
    log.lastReported.reset();
}

} // namespace stemning::pulse
