// Runs GoogleTest inside a QApplication; without a display it renders offscreen.
#include "accessible_controls.h"
#include "look.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // what the window remembers stays out of the user's settings
    stemning::ui::PinDesignedLook(); // as the program does
    stemning::ui::InstallAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
