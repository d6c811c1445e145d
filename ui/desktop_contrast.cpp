// GLib first: its headers name a member "signals", which Qt makes a keyword.
#include <gio/gio.h>

#include "desktop_contrast.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace stemning::ui {

bool GnomeAsksForHighContrast() {
    // Asked only on GNOME's kind of desktop (or where a test names its settings backend):
    // elsewhere GLib may have no backend for the setting and would say so on standard error.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (!desktop.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) && qEnvironmentVariableIsEmpty("GSETTINGS_BACKEND")) {
        return false;
    }
    const char *const schemaId = "org.gnome.desktop.a11y.interface";
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source != nullptr ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (schema == nullptr) {
        return false; // a desktop without GNOME's schemas has nothing to ask
    }
    const bool hasKey = g_settings_schema_has_key(schema, "high-contrast");
    g_settings_schema_unref(schema);
    if (!hasKey) {
        return false;
    }
    GSettings *settings = g_settings_new(schemaId);
    const bool on = g_settings_get_boolean(settings, "high-contrast");
    g_object_unref(settings);
    return on;
}

bool GtkThemeIsHighContrast(const QString &theme) {
    // "HighContrast", "HighContrastInverse", "Adwaita-hc", or a theme's ":hc" variant.
    const QString name = theme.section(u':', 0, 0);
    const QString variant = theme.section(u':', 1);
    return theme.contains(QStringLiteral("highcontrast"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("-hc"), Qt::CaseInsensitive) ||
           variant.compare(QStringLiteral("hc"), Qt::CaseInsensitive) == 0;
}

bool KdeSchemeIsHighContrast(const QString &kdeglobalsPath) {
    if (!QFile::exists(kdeglobalsPath)) {
        return false;
    }
    const QSettings kdeglobals(kdeglobalsPath, QSettings::IniFormat);
    // Qt reads the keys of an INI file's [General] group as keys of no group.
    QString scheme = kdeglobals.value(QStringLiteral("ColorScheme")).toString();
    scheme.remove(u' ');
    return scheme.contains(QStringLiteral("HighContrast"), Qt::CaseInsensitive);
}

bool DesktopAsksForHighContrast() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return GtkThemeIsHighContrast(qEnvironmentVariable("GTK_THEME")) ||
           KdeSchemeIsHighContrast(QDir(config).filePath(QStringLiteral("kdeglobals"))) || GnomeAsksForHighContrast();
}

} // namespace stemning::ui
