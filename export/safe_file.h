#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace stemning::exporting {

// The outcome of a save: empty when the file stands complete, else why it does not, in the
// system's own words ("No space left on device") and in the program's language.
struct SaveResult {
    QString error;
    QString said;
    bool Saved() const { return error.isEmpty(); }
    QString Said() const { return said.isEmpty() ? error : said; }
};

// What a save to a FIFO does when no program reads from it yet: wait for one, as cp does (the
// command line), or refuse at once (the window, which must not hang).
enum class FifoWithoutReader { Wait, Refuse };

// Writes `bytes` to `path`, given as the file system's own bytes, kept exactly as given.
// A regular file, new or old, is written the safe way: to a temporary file in the same
// folder, every write checked, flushed to disk, then renamed into place, so that the path
// holds either the old file or the whole new one, never a part; a failed save leaves nothing
// behind and the old file as it was, and neither does a SIGTERM, SIGINT or SIGHUP meanwhile.
// An old file that the user may not write is refused, as cp refuses it, although its folder
// would let a rename replace it. A symbolic link to a regular file has its target replaced;
// a link to nothing is refused, as cp refuses it, and stays. An existing character device
// or FIFO (or a link to one) is written to directly and stays what it is; any other kind of
// file (a folder, a socket) is refused.
// `beforeRename` runs between the writing and the renaming; when it returns false the save
// is abandoned (tests use it to stand for a failure at that moment).
SaveResult SaveFileSafely(const std::string &path, std::span<const std::uint8_t> bytes,
                          const std::function<bool()> &beforeRename = {},
                          FifoWithoutReader fifo = FifoWithoutReader::Refuse);
// The same for a path as the window has it, in the file system's encoding.
SaveResult SaveFileSafely(const QString &path, std::span<const std::uint8_t> bytes,
                          const std::function<bool()> &beforeRename = {});

// Writes all of `bytes` to an open file descriptor (standard output, say), every write
// checked; returns why it failed, or nothing.
SaveResult WriteAll(int fd, std::span<const std::uint8_t> bytes);

// A path as one line of text for a message: a newline, a tab and other control characters
// are written as escapes (\n, \t, \x1b), everything else as it is.
std::string PathForMessage(const std::string &path);
QString PathForMessage(const QString &path);

} // namespace stemning::exporting
