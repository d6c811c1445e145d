#include "banded_paint.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace stemning::ui {

std::vector<QRect> BandsOf(const QRect &area) {
    std::vector<QRect> bands;
    for (int top = area.top(); top <= area.bottom(); top += BandRows) {
        bands.emplace_back(area.left(), top, area.width(), std::min(BandRows, area.bottom() + 1 - top));
    }
    return bands;
}

void PaintInBands(QWidget *widget, const QPaintEvent &event, const std::function<void()> &paint) {
    // At 100 % the system clip below is set and read in the same pixels; at other scales it is
    // set in logical pixels and read in device pixels, so it is left alone there.
    if (event.rect().height() <= BandRows || widget->devicePixelRatioF() != 1.0) {
        paint();
        return;
    }
    // The engine a painter on the widget gets during its paint event is the window's, with
    // the area to paint as its system clip, in the window's pixels.
    QPaintEngine *engine = nullptr;
    {
        QPainter probe(widget);
        engine = probe.paintEngine();
    }
    const QRegion whole = engine != nullptr ? engine->systemClip() : QRegion();
    if (whole.isEmpty()) {
        paint();
        return;
    }
    for (const QRect &band : BandsOf(whole.boundingRect())) {
        if (const QRegion clip = whole & band; !clip.isEmpty()) { // an empty system clip would mean no clip at all
            engine->setSystemClip(clip);
            paint();
        }
    }
    engine->setSystemClip(whole);
}

} // namespace stemning::ui
