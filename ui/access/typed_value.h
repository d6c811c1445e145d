#pragma once

#include "typed_number.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace stemning::ui {

class Announcer;
class Slider;

// What a typed value sets a slider to, read by the core's rule (typed_number.h), which the
// page uses too.
using stemning::TypedValue;
inline TypedValue ReadTypedValue(const QString &typed, double unitsPerStep, int shownMinimum, int shownMaximum) {
    return stemning::ReadTypedValue(typed.toStdString(), unitsPerStep, shownMinimum, shownMaximum);
}

// An exact value typed on a focused slider: the first digit (or minus sign) opens a small
// field by the slider with it; Enter sets the slider to the value and gives the keyboard
// back to it, Escape (or leaving the field) leaves the slider as it was. A value beyond the
// slider's range is set to the range's end, and a screen reader is told so.
class TypedValueField : public QObject {
    Q_OBJECT

public:
    TypedValueField(QWidget *window, Announcer *announcer);

    void Open(Slider *slider, const QString &typed);
    // The field while it is open, else null.
    QLineEdit *Field() const { return open_ ? field_.data() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply();
    void Close();
    void PlaceBySlider();

    QWidget *window_;
    Announcer *announcer_;
    QPointer<Slider> slider_;
    QPointer<QLineEdit> field_;
    bool open_ = false;
};

} // namespace stemning::ui
