#pragma once

#include "recorder.h"

#include <QBasicTimer>
#include <QDialog>

#include <atomic>


namespace stemning::ui {

class LevelMeterBar;

// "Optag en tone…": records from the desktop's default input, shows the level as it comes,
// and is cancelled with Escape or "Annullér". The recording runs on a thread of its own, so
// the window keeps painting and the dialog answers at once.
class RecordDialog : public QDialog {
    Q_OBJECT

public:
    explicit RecordDialog(QWidget *owner);
    // Records `seconds`; the recording, or why there is none, or that it was cancelled.
    sound::Recorded Record(double seconds);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    LevelMeterBar *level_;
    QBasicTimer poll_; // a plain timer: the window's only timer objects are its two own
    std::atomic<float> latest_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
};

} // namespace stemning::ui
