#pragma once

#include "processes.h"

#include <cstdint>
#include <filesystem>

namespace stemning::testing {

// A tiny file system of its own (a tmpfs), to see what a save does when the disk is full.
// Mounting needs root; Mounted() says whether it worked.
class SmallDisk {
public:
    explicit SmallDisk(std::uintmax_t bytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path &Path() const { return folder_.Path(); }
    // Fills the disk with a file of its own until only about `room` bytes are left (whole
    // pages of 4 KiB).
    void FillLeaving(std::uintmax_t room);

private:
    TemporaryFolder folder_;
    bool mounted_ = false;
};

} // namespace stemning::testing
