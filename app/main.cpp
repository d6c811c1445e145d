#include "main_window.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a long message; one line says it better.
bool DisplayReachable() {
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[]) {
    if (!DisplayReachable()) {
        std::fprintf(stderr, "stemning: no display found (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stemning"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/stemning.svg")));

    stemning::ui::TForm1 form;
    const QRect desktop = form.screen()->availableGeometry();
    form.move(desktop.center() - form.rect().center());
    form.show();
    return app.exec();
}
