#include "command_line.h"
#include "qt_language.h"
#include "accessible_controls.h"
#include "audio.h"
#include "beside_window.h"
#include "contrast.h"
#include "high_contrast.h"
#include "icon_sizes.h"
#include "catalogue.h"
#include "language_choice.h"
#include "language_switch.h"
#include "look.h"
#include "main_window.h"
#include "program_identity.h"
#include "startup_messages.h"
#include "window_again.h"

#include <QApplication>
#include <QIcon>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

#include <cstdio>
#include <cstdlib>

namespace {

// The icon's pictures, drawn while the program was built.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : stemning::app::IconSizes) {
        QFile file(QStringLiteral(":/icon/") + stemning::app::IconFileName(size));
        const QByteArray pixels = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (pixels.size() == size * size * 4) {
            const auto *bits = reinterpret_cast<const uchar *>(pixels.constData());
            icon.addPixmap(QPixmap::fromImage(QImage(bits, size, size, QImage::Format_ARGB32_Premultiplied).copy()));
        }
    }
    return icon;
}

} // namespace

int main(int argc, char *argv[]) {
    stemning::app::NoteStandardOutput();
    // "stemning LESSON.stemning" opens the window with that setup (a file manager's double
    // click); any other argument is the command line, which needs no display.
    const bool opensSetup = argc == 2 && argv[1][0] != '-';
    if (argc > 1 && !opensSetup) {
        return stemning::app::RunCommandLine(argc, argv);
    }
    // What goes wrong before the window stands is said in the system's language.
    stemning::text::UseLanguage(stemning::text::LanguageOfSystem());
    if (!stemning::app::DisplayNamed()) {
        std::fprintf(stderr, "stemning: %s\n",
                     stemning::text::Tr("ingen skærm fundet (DISPLAY og WAYLAND_DISPLAY er ikke sat)"));
        return 1;
    }
    // The window has its designed look: no desktop theme's palette or fonts reach it (a dark
    // GTK theme would otherwise darken its buttons and sliders on the light grey window).
    QGuiApplication::setDesktopSettingsAware(false);
    std::unique_ptr<QApplication> app;
    {
        // A display that cannot be opened gets one line and status 1, not Qt's abort.
        const stemning::app::PlatformFailureGuard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("stemning"));
    QApplication::setApplicationVersion(QStringLiteral(STEMNING_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(stemning::ui::DesktopId));
    QApplication::setWindowIcon(ProgramIcon());
    stemning::ui::SetHighContrast(stemning::ui::HighContrastAtStart());
    stemning::ui::PinDesignedLook();
    stemning::ui::UseLanguageInQt(stemning::ui::LanguageAtStart());
    stemning::ui::InstallAccessibility();

    auto form = std::make_unique<stemning::ui::TForm1>();
    const QRect desktop = form->screen()->availableGeometry();
    form->move(desktop.center() - form->rect().center());
    stemning::ui::RememberPlacement(*form); // a companion window may move it aside until the user does
    form->show();
    // A language chosen in the menu: the window is made again in it, once the menu has closed.
    std::function<void()> remakeOnSwitch = [&] {
        QObject::connect(form.get(), &stemning::ui::TForm1::LanguageSwitched, form.get(), [&] {
            QTimer::singleShot(0, [&] {
                form = stemning::ui::WindowAgain(std::move(form));
                remakeOnSwitch();
            });
        });
    };
    remakeOnSwitch();
    // The sound code is loaded beside the window's first frame; a click that needs it sooner
    // waits for it.
    QTimer::singleShot(0, [] { stemning::audio::PrepareInBackground(); });
    if (opensSetup) {
        form->OpenSetupPath(argv[1]); // a bad file is said in a message box
    }
    return QApplication::exec();
}
