#pragma once

namespace stemning::ui {

// Loads Qt's own Danish texts (qtbase_da.qm from Qt's translations folder), so that the file
// dialog, its question before replacing a file, message-box buttons and the field's edit
// menu speak Danish like the window. Without the translations installed Qt stays English;
// returns whether they were loaded. Call once the application object exists.
bool LoadDanishQtTexts();

// The window is Danish on every machine: Danish is the program's own locale, so that what asks
// the default locale (the file types' names in the file dialog, say) answers in Danish.
void UseDanishLocale();

} // namespace stemning::ui
