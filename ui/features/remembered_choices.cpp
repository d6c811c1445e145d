/*
 * Builds the path to the settings file in the user's configuration folder, without opening or
 * creating anything.
 */
#include "remembered_choices.h"

#include <QDir>
#include <QStandardPaths>

namespace stemning::ui {

QString RememberedChoicesFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("stemning.ini"));
}

} // namespace stemning::ui
