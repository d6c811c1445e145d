#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

namespace stemning::ui {

void SetPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// Labels size themselves to their text, growing to the right from their left edge.
void SetLabelText(QLabel *label, const QString &text);

// A hint as a tooltip: the same text, every blank kept, wrapped at a readable width.
QString WrappedHint(const QString &hint);

} // namespace stemning::ui
