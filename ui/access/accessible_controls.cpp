#include "accessible_controls.h"
#include "accessible_menu.h"
#include "accessible_line_edit.h"
#include "text_boundaries.h"

#include "announcer.h"
#include "plot_view.h"
#include "slider.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace stemning::ui {
namespace {

// Text that a screen reader reads but cannot edit: no caret, no selection.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Contents().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Contents().size()); }
    QRect characterRect(int) const override { return Area(); }
    int offsetAtPoint(const QPoint &) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    // One run without attributes over the whole text, so that a screen reader reading by runs
    // reads every character.
    QString attributes(int, int *start, int *end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override {
        return TextAtOffset(Contents(), offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override {
        return TextBeforeOffset(Contents(), offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override {
        return TextAfterOffset(Contents(), offset, type, start, end);
    }

protected:
    virtual QString Contents() const = 0;
    // Where the text is on the screen: every character is said to fill the control.
    virtual QRect Area() const = 0;
};

// A slider named by its Danish name alone, with the value the window shows, so the top of a
// harmonic slider is 100.
//
// A slider whose value has a unit offers its value in that unit (the length in seconds) and
// shows the value with the unit ("440 Hz", "2,5 sekunder") as its text, which is what a
// screen reader reads of a spin button, when the focus comes and as the value changes. A
// slider's role would have the number read alone, and Qt sends a screen reader no changed
// description it could read instead. Arrow keys change it as they change a spin button.
class AccessibleSlider : public QAccessibleWidget, public QAccessibleValueInterface, public ReadOnlyText {
public:
    explicit AccessibleSlider(Slider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    QAccessible::Role role() const override {
        return slider()->HasValueText() ? QAccessible::SpinBox : QAccessible::Slider;
    }

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        if (type == QAccessible::TextInterface && slider()->HasValueText()) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return slider()->HasValueText() ? slider()->SpokenValue() : QString::number(slider()->ShownValue());
        }
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;

    QVariant currentValue() const override { return InUnits(slider()->ShownValue()); }
    void setCurrentValue(const QVariant &value) override {
        slider()->SetShownValue(slider()->HasValueText() ? slider()->FromUnits(value.toDouble()) : value.toInt());
    }
    QVariant maximumValue() const override { return InUnits(slider()->ShownMaximum()); }
    QVariant minimumValue() const override { return InUnits(slider()->ShownMinimum()); }
    QVariant minimumStepSize() const override { return InUnits(slider()->singleStep()); }

private:
    Slider *slider() const { return static_cast<Slider *>(widget()); }
    QString Contents() const override { return slider()->SpokenValue(); }
    QRect Area() const override { return rect(); }
    // A plain slider's values are whole numbers, so that they are read without decimals.
    QVariant InUnits(int shown) const {
        return slider()->HasValueText() ? QVariant(slider()->InUnits(shown)) : QVariant(shown);
    }
};

// The plot as a graphic whose text is the description of its curve, so that a screen
// reader's review of the window reads what is drawn, not only the word "Kurveform".
class AccessiblePlot : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit AccessiblePlot(QWidget *plot) : QAccessibleWidget(plot, QAccessible::Graphic) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    using QAccessibleWidget::text;
    using ReadOnlyText::text;

private:
    QString Contents() const override { return widget()->accessibleDescription(); }
    QRect Area() const override { return rect(); }
};

QAccessibleInterface *Factory(const QString &className, QObject *object) {
    if (className == QLatin1String("stemning::ui::Slider")) {
        return new AccessibleSlider(static_cast<Slider *>(object));
    }
    if (className == QLatin1String("stemning::ui::PlotView") || className == QLatin1String("stemning::ui::NoteTimeline")) {
        return new AccessiblePlot(static_cast<QWidget *>(object));
    }
    if (className == QLatin1String("stemning::ui::TForm1")) {
        return new AccessibleWindowWithMenu(static_cast<QWidget *>(object));
    }
    if (className == QLatin1String("QMenu")) {
        return new AccessibleMenu(static_cast<QMenu *>(object));
    }
    if (className == QLatin1String("QAction")) {
        return new AccessibleMenuEntry(static_cast<QAction *>(object));
    }
    if (className == QLatin1String("QLineEdit")) {
        return MakeAccessibleLineEdit(static_cast<QLineEdit *>(object)); // Qt's own can freeze the program
    }
    if (className == QLatin1String("stemning::ui::Announcer")) {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        installed = true;
    }
}

} // namespace stemning::ui
