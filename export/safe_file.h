#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace stemning::exporting {

// The outcome of a save: empty when the file stands complete, else why it does not.
struct SaveResult {
    QString error;
    bool Saved() const { return error.isEmpty(); }
};

// Writes `bytes` to `path` the safe way: to a temporary file in the same folder, flushed to
// disk, then renamed into place, so that the path holds either the old file or the whole new
// one, never a part. A failed save leaves nothing behind. `beforeRename` runs between the
// writing and the renaming; when it returns false the save is abandoned (tests use it to
// stand for a failure at that moment).
SaveResult SaveFileSafely(const QString &path, std::span<const std::uint8_t> bytes,
                          const std::function<bool()> &beforeRename = {});

} // namespace stemning::exporting
