/*
 * Reads an audio file into mono samples at the analysis' working rate. ReadRecording opens and
 * checks the path, hands the descriptor to libsndfile and lets ReadThrough feed averaged blocks to
 * a WorkingRate, which decides when enough is kept. Failures come back as text in `error`, not as
 * exceptions, and a cancelled read is marked by its own flag.
 */
#include "read_recording.h"

#include "working_rate.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace stemning::recording {
namespace {

// Frames, not samples: for stereo, one block is 8192 floats.
constexpr sf_count_t BlockFrames = 4096;

// Reads an opened file through the working rate, block by block, until what is kept is full or
// the file ends; the memory this takes is bounded whatever the header says.
void ReadThrough(SNDFILE *file, const SF_INFO &info, const ReadWatch &watch, Recording &recording) {
    WorkingRate working(info.samplerate);
    std::vector<float> frames(static_cast<std::size_t>(BlockFrames * info.channels));
    std::vector<float> mono(static_cast<std::size_t>(BlockFrames));
    sf_count_t done = 0;
    while (!working.Full()) {
        // Asked once before each block, so a stop takes effect within one block. The samples
        // gathered so far are not handed over.
        if (watch.cancelled && watch.cancelled()) {
            recording.cancelled = true;
            return;
        }
        const sf_count_t read = sf_readf_float(file, frames.data(), BlockFrames);
        if (read <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < read; ++i) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c) {
                // libsndfile interleaves the channels: in stereo, the second channel of frame 3 is
                // at 3 * 2 + 1 = 7.
                sum += frames[static_cast<std::size_t>(i * info.channels + c)];
            }
            mono[static_cast<std::size_t>(i)] = sum / static_cast<float>(info.channels);
        }
        working.Take({mono.data(), static_cast<std::size_t>(read)});
        done += read;
        // A header may give no length, which would mean dividing by zero, or one that is too
        // small, hence the cap at 1.
        if (watch.progress && info.frames > 0) {
            watch.progress(std::min(1.0, double(done) / double(info.frames)));
        }
    }
    // One frame more is tried, and an empty span handed over if the file has ended. This must come
    // before CutShort is read.
    if (working.Full()) { // is there sound after what was kept?
        const sf_count_t read = sf_readf_float(file, frames.data(), 1);
        working.Take({frames.data(), read > 0 ? 1U : 0U});
    }
    recording.rate = working.Rate();
    recording.startSeconds = working.StartSeconds();
    recording.cutShort = working.CutShort();
    // Last, because Kept is called on `working` as an rvalue, after which it should not be asked
    // for more.
    recording.samples = std::move(working).Kept();
}

} // namespace

Recording ReadRecording(const std::string &path, const ReadWatch &watch) {
    Recording recording;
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
    // Waiting was to be avoided only while the path might be a FIFO or a device; libsndfile gets a
    // descriptor with ordinary blocking reads.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SF_INFO info{};
    // SF_FALSE leaves the descriptor with this function, so it is closed here both when opening
    // fails and after sf_close.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (file == nullptr) {
        recording.error = sf_strerror(nullptr);
        close(fd);
        return recording;
    }
    // ReadThrough divides by the channel count and sizes its buffer by it, so zero must not reach
    // it.
    if (info.channels < 1 || info.samplerate < 1) {
        recording.error = "it holds no sound";
    } else {
        try {
            ReadThrough(file, info, watch, recording);
        } catch (const std::bad_alloc &) {
            recording = {};
            recording.error = NoMemoryReason;
        }
        // A read error looks like the end of the file in ReadThrough, so it is asked for here,
        // while `file` is still open; the samples read before it are dropped.
        if (recording.error.empty() && sf_error(file) != SF_ERR_NO_ERROR) {
            recording.error = sf_strerror(file);
            recording.samples.clear();
        }
    }
    sf_close(file);
    close(fd);
    return recording;
}

} // namespace stemning::recording
