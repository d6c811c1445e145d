#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stemning::recording {

// A recording as the analysis takes it: mono samples from -1 to 1 (the channels averaged), at
// the analysis' working rate, from where the sound begins. `error` says, in English, why there
// are none.
struct Recording {
    std::vector<float> samples;
    double rate = 0;
    std::string error;
    double startSeconds = 0; // where `samples` begin in the file
    bool cutShort = false;   // the sound went on past what is kept
    bool cancelled = false;
};

// What a reader reports as it goes, and asks: the share of the file read (0..1, by the frames
// its header gives), and whether to stop. Both are called from the reading thread.
struct ReadWatch {
    std::function<void(double)> progress;
    std::function<bool()> cancelled;
};

// The reason given when memory runs out while reading or analysing.
inline constexpr const char *NoMemoryReason = "not enough memory";

// Reads the audio file at `path` (the file system's bytes). Only a regular file is opened, so
// that a FIFO or a device cannot keep the caller waiting.
Recording ReadRecording(const std::string &path, const ReadWatch &watch = {});

} // namespace stemning::recording
