#pragma once

#include "window_link.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <string_view>
#include <vector>

class QAction;

namespace stemning::ui {

// The menu's saving entries: the sound a play button would play, as a WAVE file, and the
// curve as a PNG picture, as the user sees it.
class SaveActions : public QObject {
    Q_OBJECT

public:
    // `curvePicture` is the part of the window the picture holds.
    SaveActions(WindowLink link, std::function<QImage()> curvePicture);
    const std::vector<QAction *> &Actions() const { return actions_; }

    // `caption` titles the file dialog.
    void SaveSoundAsWav(std::string_view mode, const QString &caption);
    void SaveCurveAsPicture(const QString &caption);

private:
    WindowLink link_;
    std::function<QImage()> curvePicture_;
    std::vector<QAction *> actions_;
};

} // namespace stemning::ui
