// GLib first: its headers name a member "signals", which Qt makes a keyword.
#include <gio/gio.h>

#include "desktop_contrast.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <dlfcn.h>

#include <optional>

namespace stemning::ui {
namespace {

// The few GSettings functions asked for, from GIO loaded only where GNOME's setting is asked:
// elsewhere the window starts without loading GIO and the six libraries it brings.
struct GSettingsCalls {
    decltype(&g_settings_schema_source_get_default) sourceGetDefault;
    decltype(&g_settings_schema_source_lookup) lookup;
    decltype(&g_settings_schema_has_key) hasKey;
    decltype(&g_settings_schema_unref) schemaUnref;
    decltype(&g_settings_new) settingsNew;
    decltype(&g_settings_get_boolean) getBoolean;
    decltype(&g_object_unref) objectUnref;
};

template <typename Function>
bool Find(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<GSettingsCalls> LoadGSettings() {
    void *gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL); // kept: GLib's types stay registered
    GSettingsCalls calls{};
    if (gio == nullptr || !Find(gio, "g_settings_schema_source_get_default", calls.sourceGetDefault) ||
        !Find(gio, "g_settings_schema_source_lookup", calls.lookup) ||
        !Find(gio, "g_settings_schema_has_key", calls.hasKey) ||
        !Find(gio, "g_settings_schema_unref", calls.schemaUnref) || !Find(gio, "g_settings_new", calls.settingsNew) ||
        !Find(gio, "g_settings_get_boolean", calls.getBoolean) || !Find(gio, "g_object_unref", calls.objectUnref)) {
        return std::nullopt;
    }
    return calls;
}

} // namespace

bool GnomeAsksForHighContrast() {
    // Asked only on GNOME's kind of desktop (or where a test names its settings backend):
    // elsewhere GLib may have no backend for the setting and would say so on standard error.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (!desktop.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) && qEnvironmentVariableIsEmpty("GSETTINGS_BACKEND")) {
        return false;
    }
    const std::optional<GSettingsCalls> gio = LoadGSettings();
    if (!gio) {
        return false; // a desktop without GIO has no GNOME setting to give
    }
    const char *const schemaId = "org.gnome.desktop.a11y.interface";
    GSettingsSchemaSource *source = gio->sourceGetDefault();
    GSettingsSchema *schema = source != nullptr ? gio->lookup(source, schemaId, TRUE) : nullptr;
    if (schema == nullptr) {
        return false; // a desktop without GNOME's schemas has nothing to ask
    }
    const bool hasKey = gio->hasKey(schema, "high-contrast");
    gio->schemaUnref(schema);
    if (!hasKey) {
        return false;
    }
    GSettings *settings = gio->settingsNew(schemaId);
    const bool on = gio->getBoolean(settings, "high-contrast");
    gio->objectUnref(settings);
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
