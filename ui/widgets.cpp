#include "widgets.h"

#include <QLabel>

namespace stemning::ui {

void SetPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void SetLabelText(QLabel *label, const QString &text) {
    if (label->text() == text && label->size() == label->sizeHint()) {
        return; // already sized to it: a redraw sets 42 readouts, and most stay as they were
    }
    label->setText(text);
    label->adjustSize();
}

QString WrappedHint(const QString &hint) {
    // Rich text is what Qt's tooltips wrap; pre-wrap keeps the text's own blanks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(hint.toHtmlEscaped());
}

} // namespace stemning::ui
