#pragma once

#include <string>
#include <vector>

namespace stemning::recording {

// A recording as the analysis takes it: mono samples from -1 to 1 (the channels averaged), and
// their rate. `error` says, in English, why there are none.
struct Recording {
    std::vector<float> samples;
    double rate = 0;
    std::string error;
};

// The longest stretch read: the analysis needs the note's start, and a whole album in memory
// would help no one.
inline constexpr double LongestRecordingSeconds = 10 * 60;

// Reads the audio file at `path` (the file system's bytes). Only a regular file is opened, so
// that a FIFO or a device cannot keep the caller waiting.
Recording ReadRecording(const std::string &path);

} // namespace stemning::recording
