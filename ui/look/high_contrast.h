#pragma once

#include <QObject>

class QAction;

namespace stemning::ui {

class TForm1;

// Whether the window starts in high contrast: when the desktop asks for it, or when it was on
// as the program was last left. Call before the look is pinned.
bool HighContrastAtStart();

// "Høj kontrast": the window's menu entry that turns high contrast on and off, at once and for
// every widget, the curve redrawn; the choice is remembered for the next start.
class HighContrastSwitch : public QObject {
    Q_OBJECT

public:
    explicit HighContrastSwitch(TForm1 *window);
    QAction *Action() const { return action_; }

private:
    void Switch(bool on);

    TForm1 *window_;
    QAction *action_;
};

} // namespace stemning::ui
