#include "slider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

namespace stemning::ui {

Slider::Slider(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {
    // On a horizontal bar, Right and Up raise the value, as the arrow buttons do (QScrollBar's
    // default is the opposite there). A vertical bar already moves its thumb the way the
    // arrow keys point.
    if (orientation == Qt::Horizontal) {
        setInvertedControls(false);
    }
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (valueText_) {
            QAccessibleEvent event(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    });
}

void Slider::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    if (playsOnEnter_ && enter && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit playRequested();
        return;
    }
    movedByKeyboard_ = true;
    QScrollBar::keyPressEvent(event);
    movedByKeyboard_ = false;
}

void Slider::paintEvent(QPaintEvent *event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // A black frame, 2 pixels wide, inside the slider's edge: at least 9:1 against the window's
    // grey and against the slider's own light track.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QRect r = rect();
    painter.drawRect(r.left(), r.top(), r.width(), 2);
    painter.drawRect(r.left(), r.bottom() - 1, r.width(), 2);
    painter.drawRect(r.left(), r.top(), 2, r.height());
    painter.drawRect(r.right() - 1, r.top(), 2, r.height());
}

} // namespace stemning::ui
