#include "widgets.h"

#include <QEvent>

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

QSize SizedLabel::sizeHint() const {
    const auto known = sizes_.constFind(text());
    if (known != sizes_.constEnd()) {
        return *known;
    }
    const QSize size = QLabel::sizeHint();
    sizes_.insert(text(), size);
    return size;
}

void SizedLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        sizes_.clear(); // the same text takes another size now
    }
    QLabel::changeEvent(event);
}

QString Shortened(const QString &text, int characters) {
    // Only the start is looked at, so that a MiB of text costs nothing here.
    QString line = text.left(characters + 1).simplified();
    if (line.size() > characters || text.size() > characters + 1) {
        line = line.left(characters - 1).trimmed() + QStringLiteral("…");
    }
    return line;
}

QString WrappedHint(const QString &hint) {
    // Rich text is what Qt's tooltips wrap; pre-wrap keeps the text's own blanks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(hint.toHtmlEscaped());
}

} // namespace stemning::ui
