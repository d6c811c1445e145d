#include "safe_file.h"

#include <QSaveFile>

namespace stemning::exporting {

SaveResult SaveFileSafely(const QString &path, std::span<const std::uint8_t> bytes,
                          const std::function<bool()> &beforeRename) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {file.errorString()};
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char *>(bytes.data()), size) != size) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {error};
    }
    if (beforeRename && !beforeRename()) {
        file.cancelWriting();
        return {QStringLiteral("the save was interrupted")};
    }
    // commit() flushes the data to disk and renames the temporary file into place; on failure
    // it removes the temporary file.
    if (!file.commit()) {
        return {file.errorString()};
    }
    return {};
}

} // namespace stemning::exporting
