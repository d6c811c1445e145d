#pragma once

#include <QRect>

#include <functional>
#include <vector>

class QPaintEvent;
class QWidget;

namespace stemning::ui {

// Qt's raster engine hands every fill of 96 rows or more to its pool of threads and waits for
// them. On the window's bars, 121 pixels high, waking those threads costs more than the fill
// itself, many times for each preset. The rows a widget paints at a time are kept below that.
inline constexpr int BandRows = 64;

// `area` cut into bands of at most BandRows rows, from the top.
std::vector<QRect> BandsOf(const QRect &area);

// Runs `paint` (a widget's own painting for `event`) once for each band of at most BandRows
// rows of what is to be painted, each time with the painting clipped to that band. At a scale
// other than 100 % it runs `paint` once, as it is.
void PaintInBands(QWidget *widget, const QPaintEvent &event, const std::function<void()> &paint);

} // namespace stemning::ui
