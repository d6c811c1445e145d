#pragma once

#include "heard_harmonics.h"
#include "setup.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class QWidget;

namespace stemning::ui {

// What a feature beyond the designed controls may ask of the window: its setup and what of it
// is heard, to tell the
// user something as the window tells its refusals, and where a file goes or comes from. Each is
// asked at the moment it is needed, so that a test's own choosers count from when it sets them.
struct WindowLink {
    QWidget *window = nullptr;
    std::function<lesson::Setup()> setup;
    std::function<void(const std::string &)> tell;
    std::function<QString(const QString &caption, const QString &suggestedName, const QString &filter)> chooseSaveFile;
    std::function<QString(const QString &caption, const QString &filter)> chooseOpenFile;
    std::function<Listening()> listening; // the harmonics silenced while the class listens
};

// Asks where `bytes` go, saves them there safely, says so when that failed, and gives the
// keyboard back to where it was.
void SaveWithChooser(const WindowLink &link, const QString &caption, const QString &suggestedName,
                     const QString &filter, std::span<const std::uint8_t> bytes);

} // namespace stemning::ui
