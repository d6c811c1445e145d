#include "startup_messages.h"

#include "tr.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace stemning::app {
namespace {

QtMessageHandler previousHandler = nullptr;
QStringList heldBack; // what Qt said while it started, in order

bool SetAndNotEmpty(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

QString OneLine(const QString &reason) {
    static const QString missingPlugin = QStringLiteral("Could not find the Qt platform plugin \"");
    if (reason.startsWith(missingPlugin)) {
        const QString plugin = reason.mid(missingPlugin.size()).section(QLatin1Char('"'), 0, 0);
        QString line = ui::Tr("Qt's platform-plugin \"%1\" er ikke installeret").arg(plugin);
        if (plugin.startsWith(QLatin1String("wayland"))) {
            line += ui::Tr(" (på Debian følger den med pakken qt6-wayland)");
        }
        return line;
    }
    return reason;
}

void HoldBack(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        // The first thing Qt said names the cause; its fatal message only says that it gave up.
        const QString reason = OneLine(heldBack.isEmpty() ? message : heldBack.first());
        std::fprintf(stderr, "stemning: %s\n", qPrintable(ui::Tr("kan ikke åbne vinduet: %1").arg(reason)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldBack.append(message);
}

} // namespace

bool DisplayNamed() {
    return SetAndNotEmpty("QT_QPA_PLATFORM") || SetAndNotEmpty("DISPLAY") || SetAndNotEmpty("WAYLAND_DISPLAY");
}

PlatformFailureGuard::PlatformFailureGuard() { previousHandler = qInstallMessageHandler(HoldBack); }

PlatformFailureGuard::~PlatformFailureGuard() {
    qInstallMessageHandler(previousHandler);
    // Qt started after all: what it said on the way goes out as usual.
    for (const QString &message : std::exchange(heldBack, {})) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace stemning::app
