// The curve layer at the screen's scale. This suite runs at QT_SCALE_FACTOR 1, 1.5 and 2.
#include "contrast.h"
#include "plot.h"
#include "slider.h"
#include "support/scroll_bar_thumb.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <random>

namespace stemning {
namespace {

using testing::WindowTest;

const QRgb Black = qRgb(0, 0, 0);

class HiDpi : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WaitForStartup();
        ratio_ = form_->devicePixelRatioF();
    }

    QImage Layer() const { return form_->PlotLayer().convertToFormat(QImage::Format_ARGB32); }

    // The curve of `table` drawn afresh on an empty layer of the same scale.
    QImage CleanDrawing(const HarmonicTable &table) const {
        QImage clean(Layer().size(), QImage::Format_ARGB32);
        clean.setDevicePixelRatio(ratio_);
        clean.fill(Qt::transparent);
        QPolygon points;
        for (int i = 0; i < PlotPointCount; ++i) {
            points << ui::PlotPoint(ui::Module(), i, WaveValue(table, PlotPhase(i)));
        }
        QPainter painter(&clean);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        pen.setWidthF(std::max<qreal>(1, std::round(ratio_)));
        painter.setPen(pen);
        QList<QLine> lines; // each line on its own, as the window draws them
        for (qsizetype i = 1; i < points.size(); ++i) {
            lines << QLine(points[i - 1], points[i]);
        }
        painter.drawLines(lines);
        return clean;
    }

    static std::vector<QPoint> BlackOf(const QImage &image) {
        std::vector<QPoint> black;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == Black) {
                    black.emplace_back(x, y);
                }
            }
        }
        return black;
    }

    qreal ratio_ = 1;
};

TEST_F(HiDpi, TheLayerIsAllocatedAtDeviceSize) {
    EXPECT_EQ(form_->PlotLayer().devicePixelRatio(), ratio_);
    EXPECT_EQ(form_->PlotLayer().size(), QSize(631, 629) * ratio_);
}

TEST_F(HiDpi, AFlatLineHasOneWidthAlongItsLength) {
    Get<QScrollBar>("sc0s")->setValue(0); // every weight 0: the flat line on row 89
    const QImage layer = Layer();
    const int width = std::max(1, static_cast<int>(std::lround(ratio_)));
    for (int x = static_cast<int>(std::ceil(231 * ratio_)); x < static_cast<int>(559 * ratio_); ++x) {
        int rows = 0;
        for (int y = 0; y < layer.height(); ++y) {
            rows += layer.pixel(x, y) == Black;
        }
        ASSERT_EQ(rows, width) << "device column " << x;
    }
}

TEST_F(HiDpi, DiagonalsStepByDevicePixels) {
    if (ratio_ < 2) {
        GTEST_SKIP() << "only at twice the size or more are there blocks to tell from device pixels";
    }
    // A curve scaled up from 100 % would consist of whole 2 x 2 blocks; one drawn at device
    // resolution has black pixels whose aligned block is not all black.
    const QImage layer = Layer();
    int unaligned = 0;
    for (const QPoint &p : BlackOf(layer)) {
        const int bx = p.x() & ~1, by = p.y() & ~1;
        const bool block = layer.pixel(bx, by) == Black && layer.pixel(bx + 1, by) == Black &&
                           layer.pixel(bx, by + 1) == Black && layer.pixel(bx + 1, by + 1) == Black;
        unaligned += !block;
    }
    EXPECT_GT(unaligned, 100);
}

TEST_F(HiDpi, EraseByRedrawLeavesNoResidue) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> column(0, 13), position(-100, 100);
    for (int move = 0; move < 40; ++move) {
        const std::string name = "sc" + std::to_string(column(random)) + (move % 3 ? "s" : "c");
        Get<QScrollBar>(name.c_str())->setValue(position(random));
    }
    EXPECT_EQ(BlackOf(Layer()), BlackOf(CleanDrawing(ui::Module().harmonicTable)));
}

// `widget` painted by itself on `ground`, at the window's scale.
QImage PaintedOn(QWidget *widget, const QColor &ground, qreal ratio) {
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Qt paints nothing beneath the sliders, as they say they cover their whole rectangle. A pixel
// the style left translucent would show whatever was there before, so none may be: focused or
// not, disabled, and in high contrast too.
TEST_F(HiDpi, EverySliderPaintsEachPixelOfItsRectangle) {
    const QString remembered =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/stemning.ini");
    QSettings(remembered, QSettings::IniFormat).clear();
    auto *highContrast = form_->findChild<QAction *>(QStringLiteral("actHojKontrast"));
    ASSERT_NE(highContrast, nullptr);
    const auto sliders = form_->findChildren<ui::Slider *>();
    ASSERT_EQ(sliders.size(), 31); // 28 harmonics, volume, length, frequency
    for (const bool contrast : {false, true}) {
        highContrast->setChecked(contrast);
        for (ui::Slider *slider : sliders) {
            SCOPED_TRACE(slider->objectName().toStdString() + (contrast ? ", high contrast" : ""));
            EXPECT_TRUE(slider->testAttribute(Qt::WA_OpaquePaintEvent));
            slider->setFocus();
            EXPECT_EQ(PaintedOn(slider, Qt::magenta, ratio_), PaintedOn(slider, Qt::green, ratio_)) << "focused";
            slider->clearFocus();
            EXPECT_EQ(PaintedOn(slider, Qt::magenta, ratio_), PaintedOn(slider, Qt::green, ratio_));
        }
        auto *slider = sliders.front();
        slider->setEnabled(false);
        EXPECT_EQ(PaintedOn(slider, Qt::magenta, ratio_), PaintedOn(slider, Qt::green, ratio_)) << "disabled";
        slider->setEnabled(true);
    }
    highContrast->setChecked(false);
    QSettings(remembered, QSettings::IniFormat).clear();
}

// The plain scroll bar as a slider shows it: with the darker edge its thumb gets, so that the
// thumb stands out from its groove.
QImage WithThumbEdge(QImage image, const QScrollBar &bar) {
    const QRect thumb = testing::ThumbOf(bar);
    QPainter painter(&image);
    painter.setPen(ui::CurrentColours().sliderThumbEdge);
    painter.drawRect(thumb.adjusted(0, 0, -1, -1));
    return image;
}

// A bar is painted in bands of rows (at 100 %), and looks exactly as the style paints it in one
// piece: compared with a plain scroll bar of the same state, at the top, middle and bottom.
TEST_F(HiDpi, ASliderLooksAsThePlainScrollBarItIsBuiltOn) {
    for (const char *name : {"sc3s", "sc0c", "ScrollBar3"}) {
        auto *slider = Get<ui::Slider>(name);
        QScrollBar plain(slider->orientation(), form_.get());
        plain.setGeometry(slider->geometry());
        plain.setPalette(slider->palette());
        plain.setInvertedControls(slider->invertedControls());
        plain.setRange(slider->minimum(), slider->maximum());
        plain.setPageStep(slider->pageStep());
        for (const int value : {slider->minimum(), (slider->minimum() + slider->maximum()) / 2, slider->maximum()}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(value));
            slider->setValue(value);
            plain.setValue(value);
            EXPECT_EQ(PaintedOn(slider, Qt::magenta, ratio_), WithThumbEdge(PaintedOn(&plain, Qt::magenta, ratio_), plain));
        }
    }
}

// A preset moves many sliders; the curves on the way are held back, and the layer ends with
// exactly the last one, whatever came before.
TEST_F(HiDpi, PresetsLeaveExactlyTheirOwnCurve) {
    Get<QScrollBar>("sc5c")->setValue(40);
    for (const char *button : {"btnSavtak", "btnFirkant", "btnFirkant", "btnTrekant", "btnReset", "btnSavtak",
                               "Button2"}) {
        SCOPED_TRACE(button);
        Get<QPushButton>(button)->click();
        EXPECT_EQ(BlackOf(Layer()), BlackOf(CleanDrawing(ui::Module().harmonicTable)));
    }
}

} // namespace
} // namespace stemning
