/*
 * Mounts a size-limited tmpfs over a temporary folder when run as root, fills it with one file to
 * leave a chosen amount of room, and unmounts it on destruction.
 */
#include "small_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace stemning::testing {

SmallDisk::SmallDisk(std::uintmax_t bytes) {
    mounted_ = geteuid() == 0 && RunToEnd({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(bytes), "tmpfs",
                                           folder_.Path().string()}) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        RunToEnd({"umount", folder_.Path().string()});
    }
}

void SmallDisk::FillLeaving(std::uintmax_t room) {
    const auto filler = folder_.Path() / ".filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return;
    }
    const std::vector<char> block(4096, 'x');
    std::uintmax_t size = 0;
    for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;) {
        size += static_cast<std::uintmax_t>(n);
    }
    // The file is cut back by whole blocks, so `room` is rounded up to a multiple of 4096: with
    // 262144 bytes written and 5000 asked for, keep is 257144, cut to 253952, which frees 8192.
    const std::uintmax_t keep = size > room ? size - room : 0;
    const int truncated = ftruncate(fd, static_cast<off_t>(keep - keep % 4096));
    static_cast<void>(truncated); // a full disk is what the test then sees either way
    close(fd);
}

} // namespace stemning::testing
