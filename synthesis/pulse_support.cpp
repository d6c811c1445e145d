/*
 * Wraps the PulseAudio calls that make and close a context and its streams. Names and roles travel
 * in property lists held by a smart pointer, which frees each list once the creating call has
 * returned. Contexts and streams come back as raw pointers instead, and the caller must hand them
 * to Close.
 */
#include "pulse_support.h"

#include <initializer_list>
#include <memory>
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
            // The temporary string adds the closing zero that the C call needs and a view may
            // lack; the list keeps its own copy.
            pa_proplist_sets(list.get(), key, std::string(value).c_str());
        }
    }
    return list;
}

// A stream the desktop's mixer shows under `name`, as music (some mixers hide event streams).
Proplist StreamProperties(std::string_view name) {
    return MakeProplist({{PA_PROP_MEDIA_ROLE, "music"}, {PA_PROP_MEDIA_NAME, name}});
}

} // namespace

pa_context *NewContext(pa_mainloop_api *api, const ClientIdentity &identity) {
    const Proplist client = MakeProplist({{PA_PROP_APPLICATION_NAME, identity.name},
                                          {PA_PROP_APPLICATION_ID, identity.id},
                                          {PA_PROP_APPLICATION_ICON_NAME, identity.iconName},
                                          {PA_PROP_APPLICATION_VERSION, identity.version}});
    return pa_context_new_with_proplist(api, identity.name.c_str(), client.get());
}

timeval After(pa_usec_t delay) {
    timeval now{};
    pa_gettimeofday(&now);
    // The call returns a pointer to `now`, so the value is copied out before the local ends.
    return *pa_timeval_add(&now, delay);
}

pa_stream *NewNamedStream(pa_context *context, std::string_view name, const pa_sample_spec &spec) {
    return pa_stream_new_with_proplist(context, std::string(name).c_str(), &spec, nullptr, StreamProperties(name).get());
}

pa_buffer_attr PlaybackBuffer(const pa_sample_spec &spec, pa_usec_t target, pa_usec_t request) {
    constexpr auto ServersChoice = static_cast<std::uint32_t>(-1);
    pa_buffer_attr attr{};
    attr.maxlength = ServersChoice;
    // Time becomes bytes by the sample format: 100 ms of 8-bit mono at 8000 Hz is 800 bytes.
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(target, &spec));
    attr.prebuf = ServersChoice;
    attr.minreq = request > 0 ? static_cast<std::uint32_t>(pa_usec_to_bytes(request, &spec)) : ServersChoice;
    attr.fragsize = ServersChoice;
    return attr;
}

void Close(pa_stream *&stream) {
    if (stream == nullptr) {
        return;
    }
    // Callbacks go first because disconnecting changes the state, which would otherwise call back
    // into an owner that may be tearing itself down.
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
    // This ends the context's streams too, so close those first or their own callbacks can still
    // run.
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

} // namespace stemning::pulse
