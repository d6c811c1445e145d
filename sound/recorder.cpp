// One recording through libpulse's own main loop, run here in steps of at most 50 ms, so that
// cancelling and the deadlines are looked at between them.
#include "recorder.h"

#include "pulse_support.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cmath>

namespace stemning::sound {
namespace {

using Clock = std::chrono::steady_clock;
// Counts from the start of the call until the context is ready. Opening the stream after that
// falls under SilentServerTime.
constexpr auto AnswerTime = std::chrono::seconds(3);
constexpr auto SilentServerTime = std::chrono::seconds(2);

// Runs the loop for up to 50 ms; false when it has failed.
bool Step(pa_mainloop *loop) {
    // The three calls must run in this order, and the && stops at the first that fails. The
    // timeout is in microseconds, so a quiet server holds the loop for 50 ms at most.
    return pa_mainloop_prepare(loop, 50'000) >= 0 && pa_mainloop_poll(loop) >= 0 && pa_mainloop_dispatch(loop) >= 0;
}

std::string ContextError(pa_context *context, const char *what) {
    return std::string(what) + ": " + pa_strerror(pa_context_errno(context));
}

// Takes what the stream holds; the RMS of it, or -1 when it held nothing.
float Take(pa_stream *stream, std::vector<float> &samples) {
    double sum = 0;
    std::size_t count = 0;
    while (pa_stream_readable_size(stream) > 0) {
        const void *data = nullptr;
        std::size_t bytes = 0;
        // While the stream is still being set up, the readable size is an error value that passes
        // for a large number; the peek then fails and ends the loop. An empty buffer must not be
        // dropped either, so both cases leave before the drop.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) {
            break;
        }
        if (data != nullptr) { // null is a hole in the stream: nothing to keep
            const auto *values = static_cast<const float *>(data);
            for (std::size_t i = 0; i < bytes / sizeof(float); ++i) {
                samples.push_back(values[i]);
                sum += double(values[i]) * values[i];
            }
            count += bytes / sizeof(float);
        }
        // Holes are dropped too; otherwise the next peek would return the same piece again.
        pa_stream_drop(stream);
    }
    // Digital silence gives 0 and still counts as delivery; -1 means that no samples came, which
    // lets the caller's silence deadline run on.
    return count > 0 ? float(std::sqrt(sum / double(count))) : -1.0f;
}

} // namespace

Recorded RecordDefaultInput(const ClientIdentity &identity, double seconds, const std::function<void(float)> &level,
                            const std::function<bool()> &cancelled) {
    Recorded recorded;
    recorded.rate = RecordingRate;
    const auto wanted = static_cast<std::size_t>(seconds * RecordingRate);
    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pulse::NewContext(pa_mainloop_get_api(loop), identity);
    pa_stream *stream = nullptr;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastSound = start;
    // Success only means that the attempt has begun. The loop below carries it out and watches the
    // context's state.
    if (context == nullptr || pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        recorded.error = context != nullptr ? ContextError(context, "sound server") : "sound server: cannot connect";
    }
    // Each turn runs one step of the main loop and then takes one branch: wait for the context,
    // open the stream, or collect from it. An error set in a branch ends the loop at the next
    // test.
    while (recorded.error.empty() && recorded.samples.size() < wanted) {
        if (cancelled()) {
            recorded.cancelled = true;
            break;
        }
        if (!Step(loop)) {
            recorded.error = "sound server: the connection failed";
            break;
        }
        const pa_context_state_t state = pa_context_get_state(context);
        if (!PA_CONTEXT_IS_GOOD(state)) {
            recorded.error = ContextError(context, "sound server");
        } else if (state != PA_CONTEXT_READY) {
            if (Clock::now() - start > AnswerTime) {
                recorded.error = "sound server: no answer";
            }
        } else if (stream == nullptr) {
            const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, RecordingRate, 1};
            stream = pa_stream_new(context, identity.recordingName.c_str(), &spec, nullptr);
            // A field of -1 leaves the choice to the server. Only the fragment size is set: 50 ms
            // is 2205 samples of 4 bytes, 8820 bytes, so `level` hears short pieces.
            const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                      static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                      static_cast<std::uint32_t>(pa_usec_to_bytes(50'000, &spec))};
            if (stream == nullptr || pa_stream_connect_record(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
                recorded.error = ContextError(context, "recording");
            }
            // The silence deadline starts here, so that time spent connecting is not charged to
            // the stream.
            lastSound = Clock::now();
        } else if (pa_stream_get_state(stream) == PA_STREAM_FAILED || pa_stream_get_state(stream) == PA_STREAM_TERMINATED) {
            recorded.error = ContextError(context, "recording");
        } else if (const float rms = Take(stream, recorded.samples); rms >= 0) {
            level(rms);
            lastSound = Clock::now();
        } else if (Clock::now() - lastSound > SilentServerTime) {
            recorded.error = "recording: the sound server sends nothing";
        }
    }
    // A broken or cancelled recording hands back no partial samples.
    if (!recorded.error.empty() || recorded.cancelled) {
        recorded.samples.clear();
    }
    // The last piece may run past `wanted`. The min keeps resize from filling a cleared recording
    // with zeros.
    recorded.samples.resize(std::min(recorded.samples.size(), wanted));
    // The stream goes before its context, and the loop last, since both live on it.
    pulse::Close(stream);
    pulse::Close(context);
    pa_mainloop_free(loop);
    return recorded;
}

} // namespace stemning::sound
