#pragma once

#include <QString>

namespace stemning::ui {

// Whether the desktop asks programs for high contrast: GNOME's accessibility setting, a
// GTK_THEME that names a high-contrast theme, or a KDE colour scheme of high contrast.
bool DesktopAsksForHighContrast();

// The parts of that question, each from what it reads.
bool GnomeAsksForHighContrast();
bool GtkThemeIsHighContrast(const QString &theme);            // "HighContrast", "Adwaita:hc"
bool KdeSchemeIsHighContrast(const QString &kdeglobalsPath);  // [General] ColorScheme

} // namespace stemning::ui
