#include "banded_paint.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace stemning::ui {

void PaintInBands(QWidget *widget, const std::function<void()> &paint) {
    // The engine a painter on the widget gets during its paint event is the window's, with
    // the area to paint as its system clip, in the window's device pixels.
    QPaintEngine *engine = nullptr;
    {
        QPainter probe(widget);
        engine = probe.paintEngine();
    }
    const QRegion whole = engine != nullptr ? engine->systemClip() : QRegion();
    // At 100 % the system clip is set and read in the same pixels; at other scales it is set
    // in logical pixels and read in device pixels, so it is left alone there.
    if (whole.isEmpty() || widget->devicePixelRatioF() != 1.0 || whole.boundingRect().height() <= BandRows) {
        paint();
        return;
    }
    const QRect bounds = whole.boundingRect();
    for (int top = bounds.top(); top <= bounds.bottom(); top += BandRows) {
        const QRegion band = whole & QRect(bounds.left(), top, bounds.width(), BandRows);
        if (!band.isEmpty()) { // an empty system clip would mean no clip at all
            engine->setSystemClip(band);
            paint();
        }
    }
    engine->setSystemClip(whole);
}

} // namespace stemning::ui
