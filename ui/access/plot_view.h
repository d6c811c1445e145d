#pragma once

#include "harmonic_table.h"

#include <QWidget>

namespace stemning::ui {

// The plot as assistive technology sees it: an invisible object over the curve, named for what
// it is, whose description says what is drawn. It paints nothing and lets the mouse through.
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget *parent);
    // Describes the curve of `table`, or the plain start sine when `table` is null.
    void Describe(const HarmonicTable *table);
};

// The description of a curve, in Danish: the non-zero amplitudes in order of the harmonics.
QString CurveDescription(const HarmonicTable *table);

} // namespace stemning::ui
