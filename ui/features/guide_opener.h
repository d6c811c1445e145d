#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace stemning::ui {

class GuideWindow;

// "Vejledning" (F1, and the menu's last entry): the guide, one window beside the program's,
// raised when it is open already; with a screen reader, the installed guide in the desktop's
// browser.
class GuideOpener : public QObject {
    Q_OBJECT

public:
    explicit GuideOpener(QWidget *window);
    QAction *Action() const { return action_; }
    // The guide's window, or null when the browser shows it.
    GuideWindow *Show();

private:
    QWidget *window_;
    QAction *action_;
    QPointer<GuideWindow> guide_;
};

} // namespace stemning::ui
