#include "line_pixels.h"
#include "plot.h"
#include "presets.h"
#include "support/tables.h"
#include "support/window_fixture.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <map>
#include <random>
#include <set>

namespace stemning {
namespace {

using testing::WindowTest;

const QRgb Black = qRgb(0, 0, 0);
const QRgb Background = qRgb(0xB4, 0xB4, 0xB4);
// Where curves lie: the columns of the plot box and the rows above the play button.
const QRect PlotRegion(226, 0, 340, 184);

ui::MainState StandardBox() {
    ui::MainState s;
    s.PlotLeft = WindowPlotBox.left;
    s.PlotRight = WindowPlotBox.right;
    s.PlotTop = WindowPlotBox.top;
    s.PlotBottom = WindowPlotBox.bottom;
    return s;
}

// The straight lines from each point to the next, each drawn on its own.
void DrawLines(QPainter &painter, const QPolygon &points) {
    QList<QLine> lines;
    for (qsizetype i = 1; i < points.size(); ++i) {
        lines << QLine(points[i - 1], points[i]);
    }
    painter.drawLines(lines);
}

// The curve of `table` (or of the plain sine) drawn alone on a clean background.
QImage CleanCurve(const QSize &size, const HarmonicTable *table) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    QPolygon points;
    for (int i = 0; i < PlotPointCount; ++i) {
        const double v = table ? WaveValue(*table, PlotPhase(i)) : std::sin(PlotPhase(i));
        points << ui::PlotPoint(StandardBox(), i, v);
    }
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    DrawLines(painter, points);
    return image;
}

// The positions of black pixels in `region` of `image`.
std::vector<QPoint> BlackPixels(const QImage &image, const QRect &region) {
    std::vector<QPoint> found;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (image.pixel(x, y) == Black) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

// The pixels the window's painter sets for the curve are the ones the core lists for it, so
// that every face that fills the core's pixels shows the window's very curve; and each of the
// 201 points has its pixel.
TEST(LinePixels, AreThePixelsTheWindowsPainterSets) {
    std::vector<std::optional<HarmonicTable>> tables = {std::nullopt};
    for (const auto &t : testing::TimbreCases()) {
        tables.emplace_back(t.table);
    }
    for (const NamedPreset &preset : Presets) {
        tables.emplace_back(PresetTable(preset.positions));
    }
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> weight(-100, 100), zero(0, 2), small(-3, 3);
    for (int t = 0; t < 600; ++t) {
        HarmonicTable table;
        // Weights of every size, and a large fundamental under small upper ones: flat, steep
        // and turning stretches of line alike.
        const bool gentle = t % 3 == 0;
        for (int k = 0; k < HarmonicCount; ++k) {
            table.SineCoefficients[k] = zero(random) == 0 ? 0 : gentle && k > 0 ? small(random) : weight(random);
            table.CosineCoefficients[k] = zero(random) == 0 ? 0 : gentle && k > 0 ? small(random) : weight(random);
        }
        DeriveAmplitudes(table);
        tables.emplace_back(table);
    }
    int differing = 0, missingPoints = 0;
    for (const auto &table : tables) {
        const auto curve = CurvePixels(WindowPlotBox, table ? &*table : nullptr);
        QImage image(QSize(ui::ClientWidth, 200), QImage::Format_RGB32);
        image.fill(Background);
        QPolygon points;
        for (const Pixel &p : curve) {
            points << QPoint(p.x, p.y);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        pen.setWidthF(1);
        painter.setPen(pen);
        DrawLines(painter, points);
        painter.end();
        std::set<std::pair<int, int>> painted, listed;
        for (const QPoint &p : BlackPixels(image, image.rect())) {
            painted.insert({p.x(), p.y()});
        }
        // Every point the curve is defined by has its pixel.
        for (const Pixel &p : curve) {
            if (!painted.contains({p.x, p.y})) {
                ++missingPoints;
            }
        }
        for (const Pixel &p : LinePixels(curve)) {
            listed.insert({p.x, p.y});
        }
        if (painted != listed) {
            ++differing;
            if (differing <= 3) {
                std::vector<std::pair<int, int>> onlyPainted, onlyListed;
                std::set_difference(painted.begin(), painted.end(), listed.begin(), listed.end(),
                                    std::back_inserter(onlyPainted));
                std::set_difference(listed.begin(), listed.end(), painted.begin(), painted.end(),
                                    std::back_inserter(onlyListed));
                std::string text;
                for (auto [x, y] : onlyPainted) {
                    text += " +" + std::to_string(x) + "," + std::to_string(y);
                }
                for (auto [x, y] : onlyListed) {
                    text += " -" + std::to_string(x) + "," + std::to_string(y);
                }
                ADD_FAILURE() << "painted (+) and listed (-) differ at" << text;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "of " << tables.size() << " curves";
    EXPECT_EQ(missingPoints, 0) << "points without their pixel";
}


class Plot : public WindowTest {
protected:
    void ExpectOnlyTheCurveOf(const HarmonicTable *table) {
        const QImage shown = Grab();
        const QImage expected = CleanCurve(shown.size(), table);
        EXPECT_EQ(BlackPixels(shown, PlotRegion), BlackPixels(expected, PlotRegion));
        for (int y = PlotRegion.top(); y <= PlotRegion.bottom(); ++y) {
            for (int x = PlotRegion.left(); x <= PlotRegion.right(); ++x) {
                const QRgb p = shown.pixel(x, y);
                ASSERT_TRUE(p == Black || p == Background) << "stray colour at " << x << "," << y;
            }
        }
    }
};

TEST_F(Plot, StartUpShowsTheSineAndTheReadouts) {
    WaitForStartup();
    EXPECT_FALSE(form_->findChild<QTimer *>("Timer2")->isActive());
    EXPECT_TRUE(ui::Module().FirstGraphDrawn);
    const QImage shown = Grab();
    // Spot checks of the edge points and a few on the way.
    for (QPoint p : {QPoint(230, 89), QPoint(246, 48), QPoint(271, 19), QPoint(312, 89), QPoint(354, 159),
                     QPoint(395, 89), QPoint(560, 89)}) {
        EXPECT_EQ(shown.pixel(p), Black) << p.x() << "," << p.y();
    }
    ExpectOnlyTheCurveOf(nullptr);
}

// Between the start-up's wipe (its first tick) and its redraw (the second), the layer is
// wiped as before, but the window still shows the start sine: no frame lacks the curve. What
// the user does meanwhile is shown at once.
TEST_F(Plot, StartUpKeepsTheCurveOnScreenWhileItsLayerIsWiped) {
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::Module().StartupTicks == 1; }, 2000));
    const QImage &layer = form_->PlotLayer();
    const qreal ratio = layer.devicePixelRatio();
    EXPECT_EQ(qAlpha(layer.pixel(QPoint(271, 19) * ratio)), 0) << "the layer holds the curve still";
    ExpectOnlyTheCurveOf(nullptr);
    ASSERT_EQ(ui::Module().StartupTicks, 1) << "the redraw came before the picture was taken";

    struct Case {
        const char *button;
        bool curveShown;
    };
    for (const Case c : {Case{"btnSavtak", true}, Case{"Button1", false}}) {
        SCOPED_TRACE(c.button);
        form_.reset();
        SetUp(); // a window started afresh
        ASSERT_TRUE(QTest::qWaitFor([] { return ui::Module().StartupTicks == 1; }, 2000));
        Get<QPushButton>(c.button)->click();
        if (c.curveShown) {
            ExpectOnlyTheCurveOf(&ui::Module().harmonicTable);
        } else {
            EXPECT_TRUE(BlackPixels(Grab(), QRect(232, 16, 385, 145)).empty());
        }
    }
}

TEST_F(Plot, AllSlidersAtZeroGiveTheFlatLine) {
    WaitForStartup();
    Get<QScrollBar>("sc0s")->setValue(0);
    const QImage shown = Grab();
    for (int x = 230; x <= 560; ++x) {
        EXPECT_EQ(shown.pixel(x, 89), Black) << x;
    }
    EXPECT_EQ(BlackPixels(shown, PlotRegion).size(), 331u); // nothing else is left
    for (auto *name : {"lb0s", "lb0c", "lb0", "LB11S", "LB11C", "lb11", "LB13S", "lb13c", "lb13"}) {
        EXPECT_EQ(Get<QLabel>(name)->text(), "0") << name;
    }
}

TEST_F(Plot, ManySliderMovesLeaveNoStrayPixels) {
    WaitForStartup();
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> column(0, 13), position(-100, 100);
    for (int move = 0; move < 60; ++move) {
        const std::string name = "sc" + std::to_string(column(random)) + (move % 3 ? "s" : "c");
        Get<QScrollBar>(name.c_str())->setValue(position(random));
        if (move % 15 == 14) {
            ExpectOnlyTheCurveOf(&ui::Module().harmonicTable);
        }
    }
    ExpectOnlyTheCurveOf(&ui::Module().harmonicTable);
}

TEST_F(Plot, ClearingThePlotAreaSparesItsTwoLeftmostColumns) {
    WaitForStartup();
    Get<QScrollBar>("sc0c")->setValue(-100); // a curve that starts high, in column 230
    Get<QPushButton>("Button1")->click();
    const QImage shown = Grab();
    EXPECT_TRUE(BlackPixels(shown, QRect(232, 16, 385, 145)).empty());
    EXPECT_FALSE(BlackPixels(shown, QRect(230, 0, 2, 200)).empty());
    EXPECT_TRUE(Get("Panel4")->isHidden());
}

TEST_F(Plot, ExposedWindowShowsTheLastCurveAgain) {
    WaitForStartup();
    Get<QScrollBar>("sc2s")->setValue(-60);
    form_->hide();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    ExpectOnlyTheCurveOf(&ui::Module().harmonicTable);
}

// Notes every paint of a widget of the window, with the area painted.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            painted[object->objectName().toStdString()] |= static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
    std::map<std::string, QRegion> painted;
};

TEST_F(Plot, ASliderChangeRepaintsOnlyWhatChanged) {
    WaitForStartup();
    QTest::qWait(50);
    PaintRecorder recorder;
    QApplication::instance()->installEventFilter(&recorder);
    Get<QScrollBar>("sc3s")->setValue(-30);
    QTest::qWait(50);
    QApplication::instance()->removeEventFilter(&recorder);
    std::set<std::string> widgets;
    for (const auto &[name, region] : recorder.painted) {
        widgets.insert(name);
    }
    // The slider and its two readouts that changed are painted, with what lies under them
    // (their frame, the zero bar), and the window under the curve; nothing else.
    EXPECT_TRUE(widgets.count("sc3s") && widgets.count("lb3s") && widgets.count("lb3")) << ::testing::PrintToString(widgets);
    QRegion allowed = QRect(0, 0, 631, 200); // where curves lie
    for (const char *changed : {"sc3s", "lb3s", "lb3"}) {
        allowed |= Get(changed)->geometry();
    }
    for (const auto &[name, region] : recorder.painted) {
        QWidget *widget = form_->findChild<QWidget *>(QString::fromStdString(name));
        if (widget == nullptr) {
            continue; // the window itself
        }
        EXPECT_FALSE(qobject_cast<QScrollBar *>(widget) && name != "sc3s") << name << " was painted again";
        const QRegion inWindow = region.translated(widget->mapTo(form_.get(), QPoint(0, 0)));
        EXPECT_TRUE((inWindow - allowed).isEmpty()) << name << " was painted beyond what changed";
    }
    const QRect window = recorder.painted["Form1"].boundingRect();
    EXPECT_FALSE(window.contains(QRect(0, 0, 631, 629))) << "the whole window was painted again";
    EXPECT_TRUE((recorder.painted["Form1"] - allowed).isEmpty()) << "the window was painted beyond what changed";
    // What the user sees is what a full repaint would show.
    const QImage partial = Grab();
    form_->repaint();
    EXPECT_EQ(partial, Grab());
}

} // namespace
} // namespace stemning
