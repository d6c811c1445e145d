#include "widgets.h"

#include <QLabel>

namespace stemning::ui {

void SetPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void SetLabelText(QLabel *label, const QString &text) {
    label->setText(text);
    label->adjustSize();
}

} // namespace stemning::ui
