#pragma once

#include "sound_player.h"

#include <pulse/pulseaudio.h>

#include <string_view>

namespace stemning::pulse {

// A connection to the server that introduces the program by its name, id, icon and version;
// null when none can be made.
pa_context *NewContext(pa_mainloop_api *api, const ClientIdentity &identity);

// The moment `delay` from now, for a main loop's timer.
timeval After(pa_usec_t delay);

// A playback stream the desktop's mixer shows under `name`; null when the context refuses it.
pa_stream *NewNamedStream(pa_context *context, std::string_view name, const pa_sample_spec &spec);

// What a playback stream asks the server to hold: `target` ahead of the listener, and, unless
// it is 0, requests of `request`; the rest is the server's choice.
pa_buffer_attr PlaybackBuffer(const pa_sample_spec &spec, pa_usec_t target, pa_usec_t request = 0);

// Lets go of a stream or a context: no more callbacks, disconnected, released, and the
// pointer cleared. Null is left alone.
void Close(pa_stream *&stream);
void Close(pa_context *&context);

} // namespace stemning::pulse
