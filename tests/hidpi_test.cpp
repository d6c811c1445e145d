// The curve layer at the screen's scale. This suite runs at QT_SCALE_FACTOR 1, 1.5 and 2.
#include "plot.h"
#include "support/window_fixture.h"

#include <QPainter>
#include <QScrollBar>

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
        for (int i = 0; i < ui::PlotPointCount; ++i) {
            points << ui::PlotPoint(ui::Module(), i, WaveValue(table, ui::PlotPhase(i)));
        }
        QPainter painter(&clean);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        pen.setWidthF(std::max<qreal>(1, std::round(ratio_)));
        painter.setPen(pen);
        painter.drawPolyline(points);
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

} // namespace
} // namespace stemning
