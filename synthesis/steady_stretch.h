#pragma once

#include "note_over_time.h"

#include <cstddef>

namespace stemning {

// Frames `first` to `last` of a note, both included.
struct FrameSpan {
    std::size_t first = 0, last = 0;
};

// The note's steadiest stretch: the 0.2 s (or the whole note, where it is shorter) in which
// its pitch, its level and its harmonics' levels change least from frame to frame, grown on
// either side, up to a second, over the frames that stay close to it. It is never taken
// across a frame without the note's pitch, where it can be avoided.
FrameSpan SteadiestFrames(const NoteOverTime &note);

// How far the pitch moves through the frames, as a share: the mean pitch of their last third
// against that of their first third. A vibrato about one pitch moves it little; a glide moves it.
double PitchDrift(const NoteOverTime &note, FrameSpan span);

} // namespace stemning
