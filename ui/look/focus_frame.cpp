/*
 * Draws the focus frame as four filled bars that overlap at the corners.
 */
#include "focus_frame.h"

#include <QPainter>

namespace stemning::ui {

void PaintFocusFrame(QWidget *control) {
    QPainter painter(control);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QRect r = control->rect();
    painter.drawRect(r.left(), r.top(), r.width(), 2);
    // QRect's bottom() is the last row inside: 19 for a height of 20, so this fills rows 18 and
    // 19.
    painter.drawRect(r.left(), r.bottom() - 1, r.width(), 2);
    painter.drawRect(r.left(), r.top(), 2, r.height());
    painter.drawRect(r.right() - 1, r.top(), 2, r.height());
}

} // namespace stemning::ui
