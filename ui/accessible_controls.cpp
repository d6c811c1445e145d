#include "accessible_controls.h"

#include "plot_view.h"
#include "slider.h"

#include <QAccessibleWidget>

namespace stemning::ui {
namespace {

// A slider whose value is the one the window shows, with its unit in the description.
class AccessibleSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSlider(Slider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return QString::number(slider()->ShownValue());
        }
        if (t == QAccessible::Description) {
            const QString spoken = slider()->SpokenValue();
            if (!spoken.isEmpty()) {
                return spoken;
            }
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

QAccessibleInterface *Factory(const QString &className, QObject *object) {
    if (className == QLatin1String("stemning::ui::Slider")) {
        return new AccessibleSlider(static_cast<Slider *>(object));
    }
    if (className == QLatin1String("stemning::ui::PlotView")) {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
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
