#pragma once

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

#include <type_traits>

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

    // Qt paints a button at once as it is pressed and again as it is released, each time with
    // what lies beneath it. Both looks are painted with the window's next frame instead, so
    // that a click's press, its release and what the click changes reach the screen together;
    // a press held down is painted a moment later, as before.
    void mousePressEvent(QMouseEvent *event) override {
        if constexpr (std::is_base_of_v<QAbstractButton, Base>) {
            HoldPaint();
            Base::mousePressEvent(event);
            ReleasePaint();
        } else {
            Base::mousePressEvent(event);
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if constexpr (std::is_base_of_v<QAbstractButton, Base>) {
            // Painted again before the click is handled, which may open a dialog.
            HoldPaint();
            const auto connection = QObject::connect(this, &QAbstractButton::released, this, [this] { ReleasePaint(); });
            Base::mouseReleaseEvent(event);
            QObject::disconnect(connection);
            ReleasePaint();
        } else {
            Base::mouseReleaseEvent(event);
        }
    }

private:
    void HoldPaint() {
        held_ = this->updatesEnabled();
        this->setUpdatesEnabled(false);
    }
    void ReleasePaint() {
        if (held_) {
            held_ = false;
            this->setUpdatesEnabled(true); // and asks for the paint it held back
        }
    }
    bool held_ = false;
};

} // namespace stemning::ui
