#pragma once
// The entry points the sound module hands the program, one function it exports by name.
#include "audio.h"

#include <cstdint>

namespace stemning::audio {

inline constexpr std::uint32_t TableVersion = 3; // 3: the identity names the lasting streams

struct Table {
    // Checked before anything else is used: a table of another layout is never called.
    std::uint32_t size;    // sizeof(Table) in the module
    std::uint32_t version; // TableVersion in the module
    std::unique_ptr<SoundPlayer> (*makePlayer)(const ClientIdentity &identity);
    std::unique_ptr<LiveTone> (*makeLiveTone)(const ClientIdentity &identity);
    sound::Recorded (*recordDefaultInput)(const ClientIdentity &identity, double seconds,
                                          const std::function<void(float)> &level,
                                          const std::function<bool()> &cancelled);
    recording::Recording (*readRecording)(const std::string &path, const recording::ReadWatch &watch);
};

// The module's file name and the function it exports; a module built with another layout of
// the table carries another name, so that it is never called with the wrong one.
inline constexpr const char *ModuleFileName = "stemning-audio.so";
inline constexpr const char *TableFunctionName = "stemning_audio_table_v3";

} // namespace stemning::audio
