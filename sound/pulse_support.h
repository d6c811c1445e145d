#pragma once

#include "sound_player.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace stemning::pulse {

// A connection to the server that introduces the program by its name, id, icon and version;
// null when none can be made.
pa_context *NewContext(pa_mainloop_api *api, const ClientIdentity &identity);

// The moment `delay` from now, for a main loop's timer.
timeval After(pa_usec_t delay);

// A playback stream the desktop's mixer shows under `name`; null when the context refuses it.
pa_stream *NewNamedStream(pa_context *context, std::string_view name, const pa_sample_spec &spec);

// Lets go of a stream or a context: no more callbacks, disconnected, released, and the
// pointer cleared. Null is left alone.
void Close(pa_stream *&stream);
void Close(pa_context *&context);

// The time now, by the clock libpulse's timers use.
pa_usec_t Now();

// Watches a playing stream's position on the stream's main loop and calls `stalled` once when
// it has not moved for `stall`: a frozen or stuck server. It asks the server where the stream
// stands every tenth of a second. The position moves when the server takes more of the stream
// (its read index) or works through what its sink holds before it (the sink's latency, which on
// a sink with seconds of latency is all that moves at first). Close the stream before the watch
// goes, so that no answer reaches it afterwards.
class ProgressWatch {
public:
    ProgressWatch(std::chrono::milliseconds stall, std::function<void()> stalled);
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

    // Starts watching from now; call it on the loop's thread once the stream is ready.
    void Start(pa_mainloop_api *api, pa_stream *stream);
    // Stops watching; call it on the loop's thread, or with the loop locked, before the loop
    // is freed.
    void Stop();

private:
    static void OnTick(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata);
    static void OnTimingInfo(pa_stream *stream, int success, void *userdata);

    struct Position {
        std::int64_t readIndex = 0;
        pa_usec_t sinkLatency = 0;
        bool operator==(const Position &) const = default;
    };

    std::chrono::milliseconds stall_;
    std::function<void()> stalled_;
    pa_mainloop_api *api_ = nullptr;
    pa_stream *stream_ = nullptr;
    pa_time_event *timer_ = nullptr;
    bool asking_ = false;   // a timing request is under way
    bool reported_ = false; // `stalled` has been called
    pa_usec_t lastProgress_ = 0;
    Position position_;
};

// Tells of a fault of the sound server in one line on standard error, "stemning: WHAT: REASON".
// One fault is told once, whichever streams noticed it: a report within a few seconds of the
// last one, with no stream opened in between, is the same fault and is not told again.
void ReportFault(std::string_view what, const std::string &reason);
// A stream has been opened: the server answers, and the next fault is a new one.
void ServerAnswered();

} // namespace stemning::pulse
