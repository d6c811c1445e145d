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
    // The same once the window is active again (a screen reader drops what an inactive window
    // says), a moment after the reader has said where the keyboard is there; at once when it
    // is active already, and after 1.5 s at the latest.
    void AnnounceWhenActive(const QString &message);

protected:
    void timerEvent(QTimerEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AnnounceWaiting();

    QString pending_;
    QString waiting_; // for the window to be active
    QBasicTimer latest_;
    // Plain timers, not timer objects: the window's only timer objects are its two own.
    QBasicTimer showTimer_;
    QBasicTimer hideTimer_;
};

} // namespace stemning::ui
