#include "slider.h"
#include "banded_paint.h"
#include "contrast.h"
#include "focus_frame.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace stemning::ui {

Slider::Slider(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {
    // On a horizontal bar, Right and Up raise the value, as the arrow buttons do (QScrollBar's
    // default is the opposite there). A vertical bar already moves its thumb the way the
    // arrow keys point.
    if (orientation == Qt::Horizontal) {
        setInvertedControls(false);
    }
}

bool Slider::event(QEvent *event) {
    const bool handled = QScrollBar::event(event);
    switch (event->type()) {
    case QEvent::FocusIn: emit pointed(true, true); break;
    case QEvent::FocusOut: emit pointed(true, false); break;
    case QEvent::Enter: emit pointed(false, true); break;
    case QEvent::Leave: emit pointed(false, false); break;
    default: break;
    }
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        // The style paints every pixel of the bar, so nothing beneath it (its group box, the
        // window) has to be painted again when it moves: a preset moves fourteen of them.
        // Set after the style's polish, which clears it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return handled;
}

void Slider::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    if (playsOnEnter_ && enter && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit playRequested();
        return;
    }
    const QString typed = event->text();
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (plain && typed.size() == 1 && (typed[0].isDigit() || (typed[0] == u'-' && ShownMinimum() < 0))) {
        event->accept();
        emit typingStarted(typed);
        return;
    }
    movedByKeyboard_ = true;
    QScrollBar::keyPressEvent(event);
    movedByKeyboard_ = false;
}

void Slider::SetShownValueByKeyboard(int shown) {
    movedByKeyboard_ = true;
    SetShownValue(shown);
    movedByKeyboard_ = false;
}

void Slider::contextMenuEvent(QContextMenuEvent *event) {
    // The window's menu, not the scroll bar's own ("Scroll here", "Top", ...).
    event->ignore();
}

void Slider::paintEvent(QPaintEvent *event) {
    PaintInBands(this, *event, [&] { PaintBar(event); });
}

void Slider::PaintBar(QPaintEvent *event) {
    QScrollBar::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumbArea = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (const QColor thumb = CurrentColours().sliderThumb; thumb.isValid()) {
        // In high contrast the thumb is solid, as the style's pale one is lost on its groove.
        QPainter(this).fillRect(thumbArea, thumb);
    } else if (const QColor edge = CurrentColours().sliderThumbEdge; edge.isValid() && !thumbArea.isEmpty()) {
        QPainter painter(this);
        painter.setPen(edge);
        painter.drawRect(thumbArea.adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        PaintFocusFrame(this);
    }
}

} // namespace stemning::ui
