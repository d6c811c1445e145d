#include "typed_value.h"
#include "tr.h"

#include "announcer.h"
#include "slider.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace stemning::ui {

TypedValueField::TypedValueField(QWidget *window, Announcer *announcer)
    : QObject(window), window_(window), announcer_(announcer) {}

void TypedValueField::Open(Slider *slider, const QString &typed) {
    Close();
    slider_ = slider;
    // One field, kept hidden between uses: a screen reader that asks about the control the
    // focus left must find it, or it says nothing of the slider the focus came back to.
    if (field_ == nullptr) {
        field_ = new QLineEdit(window_);
        field_->setObjectName(QStringLiteral("typedValue"));
        field_->setAccessibleDescription(Tr("Enter sætter værdien, Escape fortryder"));
    }
    // Nothing of the hidden field changes before it has the focus: a screen reader that hears
    // of its text or caret first takes it for the focus already, and then says nothing.
    if (const QString name = slider->accessibleName() + Tr(", ny værdi"); field_->accessibleName() != name) {
        field_->setAccessibleName(name);
    }
    open_ = true;
    field_->installEventFilter(this);
    PlaceBySlider();
    field_->show();
    field_->raise();
    // The focus first, then the text: a screen reader that hears of the text before the
    // focus takes the field for known and does not say it.
    field_->setFocus(Qt::OtherFocusReason);
    field_->setText(typed);
}

void TypedValueField::PlaceBySlider() {
    const QRect bar = slider_->geometry();
    const QSize size(std::max(64, field_->sizeHint().width() / 2), field_->sizeHint().height());
    // Right of the slider, over its readout, where the value it replaces is shown: level
    // with a horizontal slider, at the top of a vertical one; within the window.
    QPoint at = bar.topRight() + QPoint(4, 0);
    if (slider_->orientation() == Qt::Horizontal) {
        at.ry() += (bar.height() - size.height()) / 2;
    }
    at.setX(std::clamp(at.x(), 0, window_->width() - size.width()));
    at.setY(std::clamp(at.y(), 0, window_->height() - size.height()));
    field_->setGeometry(QRect(at, size));
}

bool TypedValueField::eventFilter(QObject *watched, QEvent *event) {
    if (watched != field_ || !open_) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Apply();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Close();
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Escape belongs to the field while it is open, not to the window's shortcut.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        Close(); // leaving the field leaves the slider as it was
    }
    return false;
}

void TypedValueField::Apply() {
    if (slider_ == nullptr) {
        Close();
        return;
    }
    const TypedValue value =
        ReadTypedValue(field_->text(), slider_->InUnits(1), slider_->ShownMinimum(), slider_->ShownMaximum());
    if (!value.isNumber) {
        announcer_->Announce(Tr("Ikke et tal: %1").arg(field_->text()));
        return;
    }
    // The value first, then the keyboard back: the slider is heard once, with its new value.
    Slider *slider = slider_;
    slider->SetShownValueByKeyboard(value.shown);
    Close();
    if (value.clamped != 0) {
        announcer_->Announce((value.clamped < 0 ? Tr("Mindst %1") : Tr("Højst %1"))
                                 .arg(slider->SpokenValueOf(value.shown)));
    }
}

void TypedValueField::Close() {
    if (!open_) {
        return;
    }
    open_ = false; // a focus change while closing finds nothing open
    field_->removeEventFilter(this);
    field_->clear(); // while it is still the focus, so the next opening shows only what is typed
    if (slider_ != nullptr && field_->hasFocus()) {
        slider_->setFocus(Qt::OtherFocusReason);
    }
    field_->hide();
}

} // namespace stemning::ui
