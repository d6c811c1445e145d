// Runs GoogleTest inside a QApplication; without a display it renders offscreen.
#include "accessible_controls.h"
#include "look.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // What the window remembers goes to a folder of this run's own, out of the user's settings
    // and apart from the test processes that run beside this one.
    const QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    QApplication app(argc, argv);
    stemning::ui::PinDesignedLook(); // as the program does
    stemning::ui::InstallAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
