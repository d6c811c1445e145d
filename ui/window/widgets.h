#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPalette>
#include <QSize>
#include <QString>

class QWidget;

namespace stemning::ui {

void SetPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// Labels size themselves to their text, growing to the right from their left edge.
void SetLabelText(QLabel *label, const QString &text);

// A label that keeps the size it takes for each text in its font: a preset moves the 28
// weight readouts through numbers they have mostly shown before, and sizing a text lays it out
// again each time.
class SizedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QHash<QString, QSize> sizes_;
};

// A text from a file where it names something (a menu entry, a heading, a window's
// description): on one line, and cut to at most `characters` with "…" where it is longer.
// A lesson's title can be a MiB long; the lesson keeps it whole.
QString Shortened(const QString &text, int characters);

// A hint as a tooltip: the same text, every blank kept, wrapped at a readable width.
QString WrappedHint(const QString &hint);

} // namespace stemning::ui
