#pragma once

#include <QString>

namespace stemning::ui {

// The file the program keeps the user's choices in from one start to the next (high contrast,
// the language): stemning.ini in the user's configuration folder, read with QSettings.
QString RememberedChoicesFile();

} // namespace stemning::ui
