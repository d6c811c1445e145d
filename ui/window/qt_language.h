#pragma once

#include <string_view>

namespace stemning::ui {

// The program's texts in `code` ("da", "en"): the catalogue, Qt's default locale (numbers, the
// file types' names in the file dialog) and Qt's own texts (the file dialog, its question
// before replacing a file, message-box buttons, the field's edit menu), from Qt's translations
// folder. Call once the application object exists; again to switch. Returns whether Qt's own
// texts are in that language: without its translations installed Qt stays English.
bool UseLanguageInQt(std::string_view code);

} // namespace stemning::ui
