#include "accessible_controls.h"
#include "accessible_menu.h"

#include "announcer.h"
#include "plot_view.h"
#include "slider.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>

namespace stemning::ui {
namespace {

// A slider named by its Danish name alone. A slider whose value has a unit ("440 Hz",
// "2,5 sekunder") says it in its description, which screen readers speak after the role; it
// offers no bare number, which they would speak instead. The other sliders offer the value
// the window shows, so the top of a harmonic slider is 100.
class AccessibleSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSlider(Slider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return slider()->HasValueText() ? nullptr : static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return slider()->HasValueText() ? slider()->SpokenValue() : QString::number(slider()->ShownValue());
        }
        if (t == QAccessible::Description && slider()->HasValueText()) {
            return slider()->SpokenValue();
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->ShownValue(); }
    void setCurrentValue(const QVariant &value) override { slider()->SetShownValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->ShownMaximum(); }
    QVariant minimumValue() const override { return slider()->ShownMinimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    Slider *slider() const { return static_cast<Slider *>(widget()); }
};

// The plot as a graphic whose text is the description of its curve, so that a screen
// reader's review of the window reads what is drawn, not only the word "Kurveform".
class AccessiblePlot : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessiblePlot(QWidget *plot) : QAccessibleWidget(plot, QAccessible::Graphic) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // Read-only text without a caret or a selection.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Contents().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Contents().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override {
        *start = offset;
        *end = offset;
        return {};
    }
    using QAccessibleWidget::text;

private:
    QString Contents() const { return widget()->accessibleDescription(); }
};

QAccessibleInterface *Factory(const QString &className, QObject *object) {
    if (className == QLatin1String("stemning::ui::Slider")) {
        return new AccessibleSlider(static_cast<Slider *>(object));
    }
    if (className == QLatin1String("stemning::ui::PlotView")) {
        return new AccessiblePlot(static_cast<QWidget *>(object));
    }
    if (className == QLatin1String("QMenu")) {
        return new AccessibleMenu(static_cast<QMenu *>(object));
    }
    if (className == QLatin1String("QAction")) {
        return new AccessibleMenuEntry(static_cast<QAction *>(object));
    }
    if (className == QLatin1String("stemning::ui::Announcer")) {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    }
    return nullptr;
}

// A slider whose value has a unit has no number for a screen reader to fetch, so its value
// changes are announced with the unit instead of being passed on; all other updates go to the
// platform's bridge as usual.
void PassUpdate(QAccessibleEvent *event) {
    if (event->type() == QAccessible::ValueChanged) {
        if (const auto *slider = qobject_cast<const Slider *>(event->object()); slider && slider->HasValueText()) {
            return;
        }
    }
    QAccessible::installUpdateHandler(nullptr); // the default: the platform's bridge
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassUpdate);
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        QAccessible::installUpdateHandler(PassUpdate);
        installed = true;
    }
}

} // namespace stemning::ui
