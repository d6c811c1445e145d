#pragma once

#include "note_over_time.h"

#include <string>

namespace stemning::lesson {

// The picture of a note over time in words, for a screen reader: its strongest harmonics at
// the start, in the stretch from `fromSeconds` to `toSeconds` (seconds from the samples'
// first), and at the end: "Deltonerne over tid: i starten er 2., 1. og 3. deltone stærkest,
// i den stabile del 1., 3. og 5., og i slutningen 1. og 3."
std::string OverTimeDescription(const NoteOverTime &note, double fromSeconds, double toSeconds);

} // namespace stemning::lesson
