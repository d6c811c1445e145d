/*
 * Turns an RMS level into decibels and then a percentage of the bar, and paints a mark over the
 * bar on the same scale, so that the two can be compared by eye.
 */
#include "level_meter_bar.h"
#include "tr.h"

#include "level_meter.h"

#include <QPainter>

#include <cmath>

namespace stemning::ui {

LevelMeterBar::LevelMeterBar(QWidget *parent) : QProgressBar(parent) {
    setRange(0, 100);
    setTextVisible(false);
    setAccessibleDescription(Tr("I decibel; mærket viser, hvor tonen er kraftig nok: %1 dB")
                                 .arg(static_cast<int>(GoodLevelDb)));
}

void LevelMeterBar::ShowLevel(double rms) {
    setValue(static_cast<int>(std::lround(MeterShare(LevelDb(rms)) * 100)));
}

void LevelMeterBar::paintEvent(QPaintEvent *event) {
    QProgressBar::paintEvent(event);
    QPainter painter(this);
    // The last pixel is width() - 1. In a bar 201 wide, a share of 0.5 gives x = 100, and the mark
    // covers pixels 99 and 100.
    const int x = static_cast<int>(std::lround(MeterShare(GoodLevelDb) * (width() - 1)));
    painter.fillRect(x - 1, 0, 2, height(), palette().color(QPalette::WindowText));
}

} // namespace stemning::ui
