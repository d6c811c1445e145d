/*
 * Lays out and paints a table of harmonics as rows, one curve with its text for each harmonic and
 * a last row for their sum. PictureOf gathers the data, RowHeight and RowWidth measure it, and
 * PaintRow draws one row into the rectangle it is given. RenderPicture runs the same steps over
 * all rows to make a stand-alone image. Row indexes count from 0 and the index just past the
 * harmonics means the sum, while harmonic numbers count from 1, so the code often subtracts one.
 */
#include "harmonic_picture.h"
#include "tr.h"

#include "curve_pixels.h"
#include "harmonic_texts.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <functional>

namespace stemning::ui {
namespace {

// Okabe and Ito's colours, less the yellow that is too pale on white: told apart in
// protanopia, deuteranopia and tritanopia, each at least 3:1 against the white behind it.
constexpr std::array<QRgb, 6> CurveColours = {0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7, 0x000000, 0x8A6100};

QString FromUtf8(const std::string &text) { return QString::fromStdString(text); }

// Samples value at each plot point and joins neighbouring points with straight lines. Only the
// vertical position comes from rect; x starts from the row's left edge as 0, so the caller must
// translate the painter for a row that begins elsewhere.
void DrawCurve(QPainter &painter, const QRect &rect, int curveWidth, const QColor &colour, int width,
               Qt::PenStyle style, const std::function<double(double)> &value) {
    QPen pen(colour, width, style, Qt::SquareCap);
    // A cosmetic pen stays one pixel wide on a scaled painter; wider pens grow with the scale.
    pen.setCosmetic(width == 1);
    painter.setPen(pen);
    const int middle = rect.top() + rect.height() / 2;
    // One segment fewer than there are points, as each joins a point to the one before it.
    std::array<QLine, PlotPointCount - 1> lines;
    QPoint previous = CurvePoint(0, value(PlotPhase(0)), middle, curveWidth);
    for (int i = 1; i < PlotPointCount; ++i) {
        const QPoint point = CurvePoint(i, value(PlotPhase(i)), middle, curveWidth);
        lines[static_cast<std::size_t>(i - 1)] = QLine(previous, point);
        previous = point;
    }
    // Separate segments set every point; a polyline leaves out the last pixel of each.
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

} // namespace

// Keeps both the full table and the one that is heard: the harmonics' curves and row heights come
// from the first, the sum's curve from the second. Silencing a harmonic therefore changes no row's
// height.
HarmonicsPicture PictureOf(const HarmonicTable &table, double fundamental, Listening listening, int picked) {
    return {table, HeardTable(table, listening), listening, HarmonicRows(table, fundamental), picked};
}

// The height of row r's curve alone.
int CurveHeight(const HarmonicsPicture &picture, int r) {
    if (r >= static_cast<int>(picture.rows.size())) {
        return SumRowHeight;
    }
    const int k = picture.rows[static_cast<std::size_t>(r)].number - 1;
    // The peak is rounded up, doubled for the swing above and below the middle, and given 8 pixels
    // of air. A peak of 23.4 pixels becomes 24, and the row 2 * 24 + 8 = 56.
    return 2 * static_cast<int>(std::ceil(HarmonicPeak(picture.table, k) * PixelsPerUnit)) + 8;
}

int RowHeight(const HarmonicsPicture &picture, int r, int textHeight) {
    // With the text below, heights add up: a curve of 56 and a text of 12 give 56 + 12 + 2 = 70.
    // Side by side, the taller of the two decides.
    if (picture.textBelow) {
        return CurveHeight(picture, r) + textHeight + 2;
    }
    return std::max(CurveHeight(picture, r), textHeight + 8);
}

int RowWidth(const HarmonicsPicture &picture) {
    return picture.textBelow ? CurveLeft + picture.curveWidth + 8 : PictureWidth;
}

// Point 0 falls on CurveLeft and point 200 on CurveLeft + curveWidth. The value is subtracted
// because y grows downward on screen. In the default rounding mode nearbyint takes halves to the
// even number: at a width of 300, point 1 is at 1.5 and goes to 2, point 3 is at 4.5 and goes to
// 4.
QPoint CurvePoint(int i, double v, int middle, int curveWidth) {
    return {CurveLeft + static_cast<int>(std::nearbyint(double(curveWidth) * i / 200)),
            middle - static_cast<int>(std::nearbyint(v * PixelsPerUnit))};
}

QColor HarmonicColour(int number, bool highContrast, const QPalette &palette) {
    if (highContrast) {
        return palette.color(QPalette::Text);
    }
    // The six colours repeat, so harmonic 7 gets index 6 % 6 = 0, the colour of harmonic 1. The
    // number must be at least 1, and PaintRow does not ask for the sum row's.
    return QColor::fromRgb(CurveColours[static_cast<std::size_t>(number - 1) % CurveColours.size()]);
}

// Calls the function of the same name in the outer namespace, not itself.
QString ListeningText(const HarmonicsPicture &picture) {
    return FromUtf8(stemning::ListeningText(picture.rows, picture.listening));
}

// r must be a harmonic's row: the sum has no entry in rows, and PaintRow takes its text from
// SumRowText instead.
QString RowText(const HarmonicsPicture &picture, int r) {
    return FromUtf8(ShownRow(picture.rows[static_cast<std::size_t>(r)], picture.listening));
}

QString SpokenRowText(const HarmonicsPicture &picture, int r) {
    return FromUtf8(SpokenRow(picture.rows[static_cast<std::size_t>(r)], picture.listening));
}

QString SumSpokenText(const HarmonicsPicture &picture) { return FromUtf8(SpokenSumRow(picture.rows, picture.listening)); }

void PaintRow(QPainter &painter, const QRect &rect, const HarmonicsPicture &picture, int r, bool current,
              bool highContrast, const QPalette &palette) {
    const bool sum = r >= static_cast<int>(picture.rows.size());
    const int number = sum ? 0 : picture.rows[static_cast<std::size_t>(r)].number;
    // picked is an index from 0, so harmonic 3 is picked when it is 2; a negative value marks no
    // row.
    const bool picked = !sum && number - 1 == picture.picked;
    const bool silent = !sum && IsSilenced(picture.listening, number - 1);
    painter.fillRect(rect, picked ? QColor(0xFF, 0xF1, 0xB8) : palette.color(QPalette::Base));
    const QColor text = palette.color(QPalette::Text);
    // The curve's band, and where its numbers go: beside it, or under it.
    const QRect band(rect.left(), rect.top(), rect.width(), picture.textBelow ? CurveHeight(picture, r) : rect.height());
    // Under the curve, the numbers get what is left of the row: in a row of 70 with a band of 56,
    // the text area starts at 56 and is 14 high.
    const QRect numbers = picture.textBelow
                              ? QRect(rect.left() + CurveLeft, band.bottom() + 1, picture.curveWidth, rect.bottom() - band.bottom())
                              : QRect(rect.left() + TextLeft, rect.top(), PictureWidth - TextLeft, rect.height());
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.drawLine(rect.left() + CurveLeft, band.center().y(), rect.left() + CurveLeft + picture.curveWidth, band.center().y());
    // drawRect's outline reaches one pixel past the rectangle's width and height, so the box is a
    // pixel smaller each way. With the further inset at the end, even a pen three pixels wide
    // stays within the row.
    const QRect box = rect.adjusted(0, 0, -1, -1);
    const QColor colour = sum ? text : HarmonicColour(number, highContrast, palette);
    painter.setPen(sum ? text : colour);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(rect.left() + 2, band.top(), CurveLeft - 6, band.height()), Qt::AlignRight | Qt::AlignVCenter,
                     sum ? Tr("Sum")
                         : QString::fromStdString(text::Fill(text::Tr("numbers of harmonics", "{1}."), {std::to_string(number)})));
    font.setBold(false);
    painter.setFont(font);
    const int width = highContrast || sum ? 2 : 1;
    painter.save();
    // Only x is shifted, since DrawCurve already takes its y from the band; shifting y as well
    // would count the row's top twice.
    painter.translate(rect.left(), 0);
    if (sum) {
        DrawCurve(painter, band, picture.curveWidth, text, width, Qt::SolidLine,
                  [&](double x) { return WaveValue(picture.heard, x); });
    } else {
        const int k = number - 1;
        // A silenced harmonic keeps its full curve, dashed and in the palette's Mid colour,
        // because it is drawn from the whole table and not from the heard one.
        DrawCurve(painter, band, picture.curveWidth, silent ? palette.color(QPalette::Mid) : colour, width,
                  silent ? Qt::DashLine : Qt::SolidLine,
                  [&](double x) { return HarmonicPartValue(picture.table, k, x); });
    }
    painter.restore();
    painter.setPen(text);
    painter.drawText(numbers, Qt::AlignLeft | Qt::AlignVCenter,
                     sum ? FromUtf8(SumRowText()) : RowText(picture, r));
    if (current || picked) {
        painter.setPen(QPen(current ? palette.color(QPalette::Highlight) : text, 2));
        // High contrast tells the two frames apart by line instead of colour: solid and 3 wide for
        // the current row, dashed and 2 wide for the picked one. A row that is both gets the
        // current row's frame.
        if (highContrast) {
            painter.setPen(QPen(text, current ? 3 : 2, current ? Qt::SolidLine : Qt::DashLine));
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
}

QImage RenderPicture(const HarmonicsPicture &shown, bool highContrast, const QPalette &palette, const QFont &font) {
    // Works on a copy, so that the image has the fixed width with text beside the curves, whatever
    // layout the caller's picture uses.
    HarmonicsPicture picture = shown;
    picture.curveWidth = CurveWidth;
    picture.textBelow = false;
    const QFontMetrics metrics(font);
    const int header = metrics.height() + 12;
    int height = header;
    const int count = static_cast<int>(picture.rows.size()) + 1;
    // An image needs its height when it is made, so the rows are measured first. The painting loop
    // below must use the same RowHeight and font metrics, or the rows would overrun the image or
    // leave a gap.
    for (int r = 0; r < count; ++r) {
        height += RowHeight(picture, r, metrics.height());
    }
    QImage image(PictureWidth, height, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRect(8, 0, PictureWidth - 16, header), Qt::AlignLeft | Qt::AlignVCenter, ListeningText(picture));
    int top = header;
    for (int r = 0; r < count; ++r) {
        const int rowHeight = RowHeight(picture, r, metrics.height());
        // No row is drawn as current, since a picture has no keyboard position, but the picked row
        // keeps its mark.
        PaintRow(painter, QRect(0, top, PictureWidth, rowHeight), picture, r, false, highContrast, palette);
        top += rowHeight;
    }
    return image;
}

} // namespace stemning::ui
