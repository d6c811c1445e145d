#include "announcer.h"

#include <QTimerEvent>

namespace stemning::ui {

Announcer::Announcer(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1); // paints nothing: the window's pixels stay as they are
    hide();
}

void Announcer::Announce(const QString &message) {
    pending_ = message;
    showTimer_.start(0, this);
}

void Announcer::timerEvent(QTimerEvent *event) {
    if (event->timerId() == showTimer_.timerId()) {
        showTimer_.stop();
        // A screen reader speaks a notification when it starts showing; hiding it first has a
        // message that follows another one heard too.
        hide();
        setAccessibleName(pending_);
        show();
        hideTimer_.start(1500, this);
    } else if (event->timerId() == hideTimer_.timerId()) {
        hideTimer_.stop();
        hide();
    } else {
        QWidget::timerEvent(event);
    }
}

} // namespace stemning::ui
