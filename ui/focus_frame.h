#pragma once

#include <QWidget>

class QPaintEvent;

namespace stemning::ui {

// A black frame, 2 pixels wide, inside a focused control's edge: at least 9:1 against the
// window's grey, a button's face and a slider's light track, whatever the style draws.
void PaintFocusFrame(QWidget *control);

// A control of type Base that shows that frame while it has the keyboard focus.
template <typename Base> class FocusFramed : public Base {
public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent *event) override {
        Base::paintEvent(event);
        if (this->hasFocus()) {
            PaintFocusFrame(this);
        }
    }
};

} // namespace stemning::ui
