#pragma once

#include "sound_player.h"

namespace stemning::ui {

// The program's id on the desktop: its desktop file is DesktopId + ".desktop", and its icon
// is installed under the same name.
inline constexpr const char *DesktopId = "dk.quorvale.Stemning";
inline constexpr const char *DisplayName = "Stemning";

// How the sound client introduces the program: name, desktop id, icon and version, and its
// lasting streams' names in the language in use.
ClientIdentity ProgramIdentity();

} // namespace stemning::ui
