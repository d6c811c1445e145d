#pragma once

#include "sound_player.h"

#include <pulse/pulseaudio.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace stemning::pulse {

struct ProplistDeleter {
    void operator()(pa_proplist *list) const { pa_proplist_free(list); }
};
using Proplist = std::unique_ptr<pa_proplist, ProplistDeleter>;

// A property list of the entries whose values are not empty.
Proplist MakeProplist(std::initializer_list<std::pair<const char *, std::string_view>> entries);

// How the program introduces itself to the server: its name, id, icon and version.
Proplist ClientProperties(const ClientIdentity &identity);

// A stream the desktop's mixer shows under `name`, as music (some mixers hide event streams).
Proplist StreamProperties(std::string_view name);

// The moment `delay` from now, for a main loop's timer.
timeval After(pa_usec_t delay);

} // namespace stemning::pulse
