#pragma once

#include <QProgressBar>

namespace stemning::ui {

// The recording dialog's level meter: the level in dBFS along the bar (see level_meter.h),
// and a mark where a note is loud enough to analyse well.
class LevelMeterBar : public QProgressBar {
    Q_OBJECT

public:
    explicit LevelMeterBar(QWidget *parent);
    // Shows the level of a stretch whose RMS is `rms` (full scale 1).
    void ShowLevel(double rms);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace stemning::ui
