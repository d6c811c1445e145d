#pragma once

#include "harmonic_numbers.h"
#include "heard_harmonics.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

class QPainter;
class QPalette;

namespace stemning::ui {

// The rows' geometry: a curve 330 pixels wide for 200 steps, 70 pixels for a value of 1, as
// in the main window's plot; a row is as tall as its curve needs, and never shorter than text.
inline constexpr int CurveLeft = 34;
inline constexpr int CurveWidth = 330;
inline constexpr int PixelsPerUnit = 70;
inline constexpr int TextLeft = CurveLeft + CurveWidth + 12;
inline constexpr int PictureWidth = TextLeft + 290;
inline constexpr int SumRowHeight = 2 * PixelsPerUnit + 8;

// What the harmonics view shows of a setup: one row for every harmonic with weight (its own
// curve over two periods, at the main plot's scale, and its numbers), then the sum as it is
// heard. Plain data, so that the view, its picture file and the tests read the same rows.
struct HarmonicsPicture {
    HarmonicTable table;     // the setup's weights
    HarmonicTable heard;     // what sounds, with the silenced harmonics at zero
    Listening listening;
    std::vector<HarmonicRow> rows;
    int picked = -1;         // harmonic k whose slider has the focus or the pointer, or -1
    // Beside a window on a narrow screen: the curves narrower (their height stays the plot's),
    // and each row's numbers under its curve.
    int curveWidth = CurveWidth;
    bool textBelow = false;
};
HarmonicsPicture PictureOf(const HarmonicTable &table, double fundamental, Listening listening, int picked);

// The height of row r (rows.size() for the sum), and the width of every row.
int RowHeight(const HarmonicsPicture &picture, int r, int textHeight);
int RowWidth(const HarmonicsPicture &picture);

// The curve's pixel at point i (0..200) of value v in a row whose middle is at `middle`.
QPoint CurvePoint(int i, double v, int middle, int curveWidth = CurveWidth);

// The colour of harmonic number n: a palette that common colour-vision deficiencies still
// tell apart (the harmonic's number beside it says the same); in high contrast, the text's.
QColor HarmonicColour(int number, bool highContrast, const QPalette &palette);

// "Alle deltoner høres.", "Kun 3. deltone høres.", "Stum: 2. og 5. deltone."
QString ListeningText(const HarmonicsPicture &picture);
// Row r as the eye reads it, beside its curve: "1320 Hz   e3   +2 cent   −9,6 dB", with
// "stum" or "solo" after it; and as a screen reader says it.
QString RowText(const HarmonicsPicture &picture, int r);
QString SpokenRowText(const HarmonicsPicture &picture, int r);
QString SumSpokenText(const HarmonicsPicture &picture);

// Paints row r (rows.size() for the sum) into `rect`.
void PaintRow(QPainter &painter, const QRect &rect, const HarmonicsPicture &picture, int r, bool current,
              bool highContrast, const QPalette &palette);

// Every row, one under the other, with the listening state above, the numbers beside the
// curves however the view shows them: the picture a worksheet gets.
QImage RenderPicture(const HarmonicsPicture &picture, bool highContrast, const QPalette &palette, const QFont &font);

} // namespace stemning::ui
