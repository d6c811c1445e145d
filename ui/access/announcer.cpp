#include "announcer.h"

#include <QTimerEvent>

#include <utility>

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

void Announcer::AnnounceWhenActive(const QString &message) {
    waiting_ = message;
    if (window()->isActiveWindow()) {
        AnnounceWaiting();
        return;
    }
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    latest_.start(1500, this);
}

void Announcer::AnnounceWaiting() {
    latest_.stop();
    if (!waiting_.isEmpty()) {
        Announce(std::exchange(waiting_, QString()));
    }
}

bool Announcer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window() && event->type() == QEvent::WindowActivate && !waiting_.isEmpty()) {
        latest_.start(1200, this); // after the screen reader has said where the keyboard is
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::timerEvent(QTimerEvent *event) {
    if (event->timerId() == latest_.timerId()) {
        AnnounceWaiting();
    } else if (event->timerId() == showTimer_.timerId()) {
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
