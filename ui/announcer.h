#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace stemning::ui {

// Tells a screen reader what just happened when no focus change says it (a preset that set
// fourteen sliders at once, say): an invisible notification that is shown with the message
// as its name, which a screen reader speaks once, and hidden again a moment later.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);
    // Several messages within one turn of the event loop: the last one is spoken.
    void Announce(const QString &message);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QString pending_;
    // Plain timers, not timer objects: the window's only timer objects are its two own.
    QBasicTimer showTimer_;
    QBasicTimer hideTimer_;
};

} // namespace stemning::ui
