#include "harmonic_picture.h"

#include "curve_pixels.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace stemning::ui {
namespace {

// Okabe and Ito's colours, less the yellow that is too pale on white: told apart in
// protanopia, deuteranopia and tritanopia, each at least 3:1 against the white behind it.
constexpr std::array<QRgb, 6> CurveColours = {0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7, 0x000000, 0x8A6100};

// The part of row r's harmonic at its largest, in units of the main plot's curve.
double PeakOf(const HarmonicsPicture &picture, int r) {
    const std::int64_t sum = AmplitudeSum(picture.table);
    if (sum == 0) {
        return 0;
    }
    const int k = picture.rows[static_cast<std::size_t>(r)].number - 1;
    return std::hypot(double(picture.table.SineCoefficients[k]), double(picture.table.CosineCoefficients[k])) /
           static_cast<double>(sum);
}

QString FromUtf8(const std::string &text) { return QString::fromStdString(text); }

QString StateWord(const HarmonicsPicture &picture, int k) {
    if (IsSolo(picture.listening, k)) {
        return QStringLiteral("solo");
    }
    return IsSilenced(picture.listening, k) ? QStringLiteral("stum") : QString();
}

// "2. og 5. deltone", "2., 3. og 5. deltone".
QString NumberList(const std::vector<int> &numbers) {
    QString text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == numbers.size() ? QStringLiteral(" og ") : QStringLiteral(", ");
        }
        text += QString::number(numbers[i]) + u'.';
    }
    return text + QStringLiteral(" deltone");
}

void DrawCurve(QPainter &painter, const QRect &rect, const QColor &colour, int width, Qt::PenStyle style,
               const std::function<double(double)> &value) {
    QPen pen(colour, width, style, Qt::SquareCap);
    pen.setCosmetic(width == 1);
    painter.setPen(pen);
    const int middle = rect.top() + rect.height() / 2;
    std::array<QLine, PlotPointCount - 1> lines;
    QPoint previous = CurvePoint(0, value(PlotPhase(0)), middle);
    for (int i = 1; i < PlotPointCount; ++i) {
        const QPoint point = CurvePoint(i, value(PlotPhase(i)), middle);
        lines[static_cast<std::size_t>(i - 1)] = QLine(previous, point);
        previous = point;
    }
    // Separate segments set every point; a polyline leaves out the last pixel of each.
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

} // namespace

HarmonicsPicture PictureOf(const HarmonicTable &table, double fundamental, Listening listening, int picked) {
    return {table, HeardTable(table, listening), listening, HarmonicRows(table, fundamental), picked};
}

int RowHeight(const HarmonicsPicture &picture, int r, int textHeight) {
    if (r >= static_cast<int>(picture.rows.size())) {
        return SumRowHeight;
    }
    const int curve = 2 * static_cast<int>(std::ceil(PeakOf(picture, r) * PixelsPerUnit)) + 8;
    return std::max(curve, textHeight + 8);
}

QPoint CurvePoint(int i, double v, int middle) {
    return {CurveLeft + static_cast<int>(std::nearbyint(double(CurveWidth) * i / 200)),
            middle - static_cast<int>(std::nearbyint(v * PixelsPerUnit))};
}

QColor HarmonicColour(int number, bool highContrast, const QPalette &palette) {
    if (highContrast) {
        return palette.color(QPalette::Text);
    }
    return QColor::fromRgb(CurveColours[static_cast<std::size_t>(number - 1) % CurveColours.size()]);
}

QString ListeningText(const HarmonicsPicture &picture) {
    std::vector<int> silent;
    for (const HarmonicRow &row : picture.rows) {
        if (IsSilenced(picture.listening, row.number - 1)) {
            silent.push_back(row.number);
        }
    }
    for (const HarmonicRow &row : picture.rows) {
        if (IsSolo(picture.listening, row.number - 1)) {
            return QStringLiteral("Kun %1 høres; de andre er stumme.").arg(NumberList({row.number}));
        }
    }
    if (silent.empty()) {
        return QStringLiteral("Alle deltoner høres.");
    }
    return QStringLiteral("Stum: %1. De andre høres.").arg(NumberList(silent));
}

QString RowText(const HarmonicsPicture &picture, int r) {
    const HarmonicRow &row = picture.rows[static_cast<std::size_t>(r)];
    QString text = FromUtf8(FrequencyText(row.frequency)) + QStringLiteral("   ") + FromUtf8(row.note.written) +
                   QStringLiteral("   ") + FromUtf8(CentsText(row.note.cents)) + QStringLiteral("   ") +
                   FromUtf8(LevelText(row.levelDb));
    const QString state = StateWord(picture, row.number - 1);
    return state.isEmpty() ? text : text + QStringLiteral("   ") + state;
}

QString SpokenRowText(const HarmonicsPicture &picture, int r) {
    const HarmonicRow &row = picture.rows[static_cast<std::size_t>(r)];
    const QString state = StateWord(picture, row.number - 1);
    const QString spoken = FromUtf8(SpokenRow(row));
    return state.isEmpty() ? spoken : spoken + QStringLiteral(", ") + state;
}

QString SumSpokenText(const HarmonicsPicture &picture) {
    return QStringLiteral("Summen: kurven af det, der høres. ") + ListeningText(picture);
}

void PaintRow(QPainter &painter, const QRect &rect, const HarmonicsPicture &picture, int r, bool current,
              bool highContrast, const QPalette &palette) {
    const bool sum = r >= static_cast<int>(picture.rows.size());
    const int number = sum ? 0 : picture.rows[static_cast<std::size_t>(r)].number;
    const bool picked = !sum && number - 1 == picture.picked;
    const bool silent = !sum && IsSilenced(picture.listening, number - 1);
    painter.fillRect(rect, picked ? QColor(0xFF, 0xF1, 0xB8) : palette.color(QPalette::Base));
    const QColor text = palette.color(QPalette::Text);
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.drawLine(rect.left() + CurveLeft, rect.center().y(), rect.left() + CurveLeft + CurveWidth, rect.center().y());
    const QRect box = rect.adjusted(0, 0, -1, -1);
    const QColor colour = sum ? text : HarmonicColour(number, highContrast, palette);
    painter.setPen(sum ? text : colour);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(rect.left() + 2, rect.top(), CurveLeft - 6, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                     sum ? QStringLiteral("Sum") : QString::number(number) + u'.');
    font.setBold(false);
    painter.setFont(font);
    const int width = highContrast || sum ? 2 : 1;
    const QRect curveRow = rect.translated(0, 0);
    painter.save();
    painter.translate(rect.left(), 0);
    if (sum) {
        DrawCurve(painter, curveRow, text, width, Qt::SolidLine, [&](double x) { return WaveValue(picture.heard, x); });
    } else {
        const int k = number - 1;
        DrawCurve(painter, curveRow, silent ? palette.color(QPalette::Mid) : colour, width,
                  silent ? Qt::DashLine : Qt::SolidLine,
                  [&](double x) { return HarmonicPartValue(picture.table, k, x); });
    }
    painter.restore();
    painter.setPen(text);
    painter.drawText(QRect(rect.left() + TextLeft, rect.top(), PictureWidth - TextLeft, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     sum ? QStringLiteral("Summen, som den høres") : RowText(picture, r));
    if (current || picked) {
        painter.setPen(QPen(current ? palette.color(QPalette::Highlight) : text, 2));
        if (highContrast) {
            painter.setPen(QPen(text, current ? 3 : 2, current ? Qt::SolidLine : Qt::DashLine));
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
}

QImage RenderPicture(const HarmonicsPicture &picture, bool highContrast, const QPalette &palette, const QFont &font) {
    const QFontMetrics metrics(font);
    const int header = metrics.height() + 12;
    int height = header;
    const int count = static_cast<int>(picture.rows.size()) + 1;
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
        PaintRow(painter, QRect(0, top, PictureWidth, rowHeight), picture, r, false, highContrast, palette);
        top += rowHeight;
    }
    return image;
}

} // namespace stemning::ui
