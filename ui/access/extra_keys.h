#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace stemning::ui {

class Announcer;

// Keys that keyboard and screen-reader users expect beyond the designed controls: Shift+F10
// opens the window's menu as the Menu key does, Ctrl+F1 shows the focused control's hint,
// Escape hides it again, and Ctrl+K reads the description of the curve aloud.
class ExtraKeys : public QObject {
    Q_OBJECT

public:
    // `curveDescription` is what Ctrl+K reads.
    ExtraKeys(QWidget *window, Announcer *announcer, std::function<QString()> curveDescription);

signals:
    // Shift+F10: the menu, beside the focused control.
    void menuAsked(const QPoint &globalPosition);
    void escapePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowHintOfFocusedControl();

    QWidget *window_;
    Announcer *announcer_;
    bool hintKeyDown_ = false; // Ctrl+F1 pressed; the hint shows when F1 is let go
};

} // namespace stemning::ui
