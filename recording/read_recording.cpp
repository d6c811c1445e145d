/*
 * Decodes a sound file into mono floats through libsndfile. The path is opened and checked first,
 * and the same descriptor is then given to the decoder, so what was checked is what is read.
 * Blocks of frames are averaged to one channel until the file or the time limit ends. Failures
 * come back in the result's error text.
 */
#include "read_recording.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stemning::recording {

Recording ReadRecording(const std::string &path) {
    Recording recording;
    // Without O_NONBLOCK, opening a FIFO that nobody writes to would block here, before its type
    // can be checked.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        recording.error = std::strerror(errno);
        return recording;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        recording.error = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        close(fd);
        return recording;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SF_INFO info{};
    // SF_FALSE leaves the descriptor ours, so each way out closes it after sf_close.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (file == nullptr) {
        recording.error = sf_strerror(nullptr);
        close(fd);
        return recording;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        recording.error = "it holds no sound";
        sf_close(file);
        close(fd);
        return recording;
    }
    recording.rate = info.samplerate;
    const auto longest = static_cast<sf_count_t>(LongestRecordingSeconds * info.samplerate);
    // The header's frame count is only a hint for the reserve; clamping keeps a negative or huge
    // one from deciding the allocation. At 44100 Hz the ceiling is 26,460,000 samples.
    recording.samples.reserve(static_cast<std::size_t>(std::clamp<sf_count_t>(info.frames, 0, longest)));
    std::vector<float> frames(static_cast<std::size_t>(4096 * info.channels));
    while (static_cast<sf_count_t>(recording.samples.size()) < longest) {
        const sf_count_t read = sf_readf_float(file, frames.data(), 4096);
        if (read <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < read; ++i) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c) {
                sum += frames[static_cast<std::size_t>(i * info.channels + c)];
            }
            recording.samples.push_back(sum / static_cast<float>(info.channels));
        }
    }
    // Asked before sf_close, which frees the handle. A read error drops what was already decoded,
    // so a partial recording is not returned.
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        recording.error = sf_strerror(file);
        recording.samples.clear();
    }
    sf_close(file);
    close(fd);
    return recording;
}

} // namespace stemning::recording
