#pragma once

#include "sound_player.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace stemning::pulse {

class ProgressWatch;

// What a playback stream asks the server to hold ahead of the listener, and, unless it is 0,
// how much the server asks for at a time.
struct Buffering {
    pa_usec_t target = 0;
    pa_usec_t request = 0;
    bool operator==(const Buffering &) const = default;
};

struct StreamSettings {
    std::string title;            // what the desktop's mixer shows
    pa_sample_spec spec{};
    std::chrono::milliseconds connect{1000}; // to reach the server and open the stream
    std::chrono::milliseconds stall{1000};   // the playback position standing still
    Buffering onPulseAudio;
    // When it differs from the above, the server is asked which it is before the stream opens.
    Buffering onPipeWire;
    // The server's clock followed and interpolated, so that PlayedTime() can be asked often.
    bool followTiming = false;
};

// What the stream tells its owner, on the main loop's thread.
struct StreamHandlers {
    std::function<void()> ready;
    std::function<void(std::size_t bytes)> writable;
    std::function<void()> drained;
    std::function<void()> underflow;
    // The first failure only, in one short line ("stream: Connection refused"); nothing
    // follows it.
    std::function<void(const std::string &reason)> failed;
};

// One named playback stream on a main loop the owner runs: the connection to the server that
// introduces the program, a deadline to answer in, the stream with its buffering, a watch that
// fails it when the server's playback position stops moving, drain, and closing. Every call
// is made on the loop's thread, or with a threaded loop locked, and Close() before the loop is
// freed.
class PlaybackStream {
public:
    PlaybackStream(pa_mainloop_api *api, const ClientIdentity &identity, StreamSettings settings,
                   StreamHandlers handlers);
    ~PlaybackStream();
    PlaybackStream(const PlaybackStream &) = delete;
    PlaybackStream &operator=(const PlaybackStream &) = delete;

    // Starts connecting; a refusal right away comes through `failed` before it returns.
    void Connect();
    // Hands the server samples; false (and `failed`) when it refuses them.
    bool Write(std::span<const std::uint8_t> bytes);
    // Asks to hear everything written to its end; `drained` follows.
    void Drain();
    // How much of the stream the listener has heard, by the server's clock; none before the
    // stream is ready or after it failed.
    std::optional<pa_usec_t> PlayedTime() const;
    bool Failed() const { return failed_; }
    // No more callbacks; disconnected and released. Safe to call more than once.
    void Close();

private:
    static void OnContextState(pa_context *context, void *userdata);
    static void OnServerInfo(pa_context *, const pa_server_info *server, void *userdata);
    static void OnStreamState(pa_stream *stream, void *userdata);
    static void OnWritable(pa_stream *, std::size_t bytes, void *userdata);
    static void OnUnderflow(pa_stream *, void *userdata);
    static void OnDrained(pa_stream *, int success, void *userdata);
    static void OnDeadline(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata);

    void Open(const Buffering &buffering);
    void Fail(const std::string &reason);
    std::string Error(const char *what) const;

    pa_mainloop_api *api_;
    ClientIdentity identity_;
    StreamSettings settings_;
    StreamHandlers handlers_;
    std::unique_ptr<ProgressWatch> watch_;
    pa_context *context_ = nullptr;
    pa_stream *stream_ = nullptr;
    pa_time_event *deadline_ = nullptr;
    bool ready_ = false;
    bool failed_ = false;
};

} // namespace stemning::pulse
