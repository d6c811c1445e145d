#pragma once
// The sound module this program was built with, as the build recorded it: the loader loads
// that file and no other.
#include <cstdint>

namespace stemning::audio {

struct ModuleFingerprint {
    std::uint64_t size;
    const char *sha256; // 64 lower-case hex digits
};

extern const ModuleFingerprint BuiltModule;

} // namespace stemning::audio
