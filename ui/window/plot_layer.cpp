// The curve layer: drawing and erasing the curve, wiping the plot area, the start-up timers.
#include "banded_paint.h"
#include "contrast.h"
#include "main_window.h"
#include "plot.h"
#include "plot_view.h"
#include "slider.h"
#include "widgets.h"
#include "window_texts.h"

#include <QScreen>
#include <QWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace stemning::ui {
namespace {

// A clear layer of `size` device pixels in memory that the system hands over zeroed (clear,
// premultiplied), so that the pages no curve reaches are never written: filling it would write
// all of its 1.6 MB while the window starts.
QImage ClearLayer(QSize size) {
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void *pixels = std::calloc(size_t(bytesPerLine * size.height()), 1);
    if (pixels == nullptr) {
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        return layer;
    }
    return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied, [](void *memory) { std::free(memory); }, pixels);
}

} // namespace

void TForm1::MatchPlotLayerToScreen() {
    const qreal ratio = devicePixelRatioF();
    if (!plotLayer_.isNull() && plotLayer_.devicePixelRatio() == ratio) {
        return;
    }
    // Allocated at device size, so that the curve is drawn at the screen's own resolution
    // rather than scaled up in blocks.
    const bool hadCurve = !plotLayer_.isNull();
    plotLayer_ = ClearLayer(QSize(ClientWidth, ClientHeight) * ratio);
    plotLayer_.setDevicePixelRatio(ratio);
    if (hadCurve) {
        DrawCurve(CurrentColours().curve, startCurveShown_ ? nullptr : &Module().harmonicTable);
    }
}

void TForm1::RedrawCurveInCurrentColours() {
    ShowLayerAgain();
    plotLayer_.fill(Qt::transparent);
    layerInk_ = QRect();
    DrawCurve(CurrentColours().curve, startCurveShown_ ? nullptr : &Module().harmonicTable);
    update();
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    MatchPlotLayerToScreen();
    if (!watchingScreen_ && windowHandle() != nullptr) {
        // A window moved to a screen of another scale gets a layer of that scale.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { MatchPlotLayerToScreen(); });
        watchingScreen_ = true;
    }
}

void TForm1::ShowLayerAgain() {
    if (!startupScreen_.isNull()) {
        startupScreen_ = QImage();
        update(Panel4->geometry());
    }
}

void TForm1::DrawCurve(const QColor &colour, const HarmonicTable *table) {
    ShowLayerAgain();
    if (holdingCurves_) {
        const bool erasing = colour == CurrentColours().background;
        if (erasing && heldCurve_) {
            heldCurve_.reset(); // the curve to erase never reached the layer
            return;
        }
        if (!erasing) {
            PaintHeldCurve(); // a drawing over one held back keeps both
            heldCurve_ = CurveDrawing{colour, table != nullptr ? std::optional(*table) : std::nullopt};
            return;
        }
    }
    PaintCurve(colour, table);
}

void TForm1::HoldBackCurves() { holdingCurves_ = true; }

void TForm1::DrawHeldBackCurve() {
    PaintHeldCurve();
    holdingCurves_ = false;
}

void TForm1::PaintHeldCurve() {
    if (const std::optional<CurveDrawing> held = std::exchange(heldCurve_, std::nullopt)) {
        PaintCurve(held->colour, held->table ? &*held->table : nullptr);
    }
}

void TForm1::PaintCurve(const QColor &colour, const HarmonicTable *table) {
    const std::array<QPoint, PlotPointCount> points = CurvePoints(Module(), table);
    QPainter painter(&plotLayer_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One pixel at 100 % (three in high contrast); at other scales a whole number of device
    // pixels, so that the line keeps one width along its length, and the eraser covers
    // exactly what the pen drew.
    QPen pen(colour);
    pen.setCosmetic(true);
    pen.setWidthF(CurrentColours().curveWidth * std::max<qreal>(1, std::round(plotLayer_.devicePixelRatio())));
    painter.setPen(pen);
    // Each line from one point to the next on its own: a polyline leaves out a point's pixel
    // where a flat line arrives and a steep one leaves, and every point must be seen.
    std::array<QLine, PlotPointCount - 1> lines;
    for (int i = 0; i + 1 < PlotPointCount; ++i) {
        lines[i] = QLine(points[i], points[i + 1]);
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    if (colour != CurrentColours().background) {
        startCurveShown_ = table == nullptr;
        plotView_->Describe(table);
    }
    // Only what the pen touched is painted again, not the controls elsewhere in the window.
    const int reach = static_cast<int>(std::ceil(pen.widthF())) + 1;
    const QRect touched =
        QPolygon(QList<QPoint>(points.begin(), points.end())).boundingRect().adjusted(-reach, -reach, reach, reach);
    layerInk_ |= touched;
    update(touched);
}

void TForm1::btnTegnStartKurveClick() { DrawCurve(CurrentColours().curve, nullptr); }

void TForm1::btnOpdaterWaveGrafClick() {
    MainState &m = Module();
    HarmonicTable &table = m.harmonicTable;
    DrawCurve(CurrentColours().background, &table); // erases the curve the table drew last
    for (int k = 0; k < HarmonicCount; ++k) {
        table.SineCoefficients[k] = -columns_[k].sine->value();
        table.CosineCoefficients[k] = -columns_[k].cosine->value();
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        SetLabelText(columns_[k].sineValue, QString::number(table.SineCoefficients[k]));
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        SetLabelText(columns_[k].cosineValue, QString::number(table.CosineCoefficients[k]));
    }
    DeriveAmplitudes(table);
    for (int k = 0; k < HarmonicCount; ++k) {
        const QString amplitude = QString::number(table.Amplitudes[k]);
        SetLabelText(columns_[k].amplitude, amplitude);
        // Told only when it changes: a preset redraws fourteen times, and a screen reader
        // drops what floods it.
        if (const QString told = QString::fromStdString(AmplitudeDescription(table.Amplitudes[k]));
            columns_[k].sine->accessibleDescription() != told) {
            columns_[k].sine->setAccessibleDescription(told);
        }
    }
    DrawCurve(CurrentColours().curve, &table);
    m.FirstGraphDrawn = true;
}

void TForm1::Button1Click() {
    ShowLayerAgain();
    // Showing and hiding Panel4 leaves it hidden but has the area it covers painted anew
    // with the background, which wipes the curve there.
    Panel4->setVisible(!Panel4->isVisible());
    Panel4->setVisible(!Panel4->isVisible());
    QPainter painter(&plotLayer_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(Panel4->geometry(), Qt::transparent);
    update(Panel4->geometry());
}

void TForm1::Timer1Timer() {
    MainState &m = Module();
    if (!m.FirstGraphDrawn) {
        btnTegnStartKurve->click();
        m.FirstGraphDrawn = true;
    }
}

void TForm1::Timer2Timer() {
    MainState &m = Module();
    if (m.StartupTicks == 0) {
        // The start-up wipe does not reach the screen: until the curve is drawn again on the
        // next tick (or anything else draws or wipes), the window shows the curve it had.
        const QImage shown = plotLayer_;
        Button1->click();
        startupScreen_ = shown;
    }
    if (m.StartupTicks == 1) {
        btnOpdaterWaveGraf->click();
        Timer2->stop();
    }
    ++m.StartupTicks;
}

void TForm1::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QImage &layer = startupScreen_.isNull() ? plotLayer_ : startupScreen_;
    if (layer.devicePixelRatio() != 1.0) {
        painter.drawImage(0, 0, layer);
        return;
    }
    // Piece by piece of what is to be painted, where the layer may hold anything, in bands
    // below the rows at which Qt would wake its pool of threads for the copy.
    for (const QRect &piece : event->region() & layerInk_) {
        for (const QRect &band : BandsOf(piece)) {
            painter.drawImage(band.topLeft(), layer, band);
        }
    }
}

} // namespace stemning::ui
