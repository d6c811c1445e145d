#include "pulse_support.h"

#include <string>

namespace stemning::pulse {

Proplist MakeProplist(std::initializer_list<std::pair<const char *, std::string_view>> entries) {
    Proplist list(pa_proplist_new());
    for (const auto &[key, value] : entries) {
        if (!value.empty()) {
            pa_proplist_sets(list.get(), key, std::string(value).c_str());
        }
    }
    return list;
}

Proplist ClientProperties(const ClientIdentity &identity) {
    return MakeProplist({{PA_PROP_APPLICATION_NAME, identity.name},
                         {PA_PROP_APPLICATION_ID, identity.id},
                         {PA_PROP_APPLICATION_ICON_NAME, identity.iconName},
                         {PA_PROP_APPLICATION_VERSION, identity.version}});
}

Proplist StreamProperties(std::string_view name) {
    return MakeProplist({{PA_PROP_MEDIA_ROLE, "music"}, {PA_PROP_MEDIA_NAME, name}});
}

timeval After(pa_usec_t delay) {
    timeval now{};
    pa_gettimeofday(&now);
    return *pa_timeval_add(&now, delay);
}

} // namespace stemning::pulse
