/*
 * Compares the fast curve drawing with a slow reference, pixel for pixel. CurvePixels turns a
 * whole table into pixels at once; the reference evaluates WaveValue at each point's PlotPhase and
 * maps it with PlotPixel. Known timbres, the presets and 3000 random tables go through both.
 * PlotPixel itself is checked against fixed numbers, since an error there could otherwise hide in
 * both results.
 */
#include "curve_pixels.h"
#include "presets.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace stemning {
namespace {

TEST(CurvePixels, AreExactlyThePixelsOfTheLiteralWaveform) {
    std::vector<HarmonicTable> tables;
    for (const auto &t : testing::TimbreCases()) {
        tables.push_back(t.table);
    }
    for (const NamedPreset &preset : Presets) {
        tables.push_back(PresetTable(preset.positions));
    }
    std::mt19937 random(20261223);
    // zero(random) is 0 one time in four, which leaves that weight out and so gives sparse tables
    // as well as full ones.
    std::uniform_int_distribution<int> weight(-100, 100), zero(0, 3), small(-2, 2);
    for (int t = 0; t < 3000; ++t) {
        HarmonicTable table;
        for (int k = 0; k < HarmonicCount; ++k) {
            // Large and tiny weights both: tiny ones put values on exact fractions of a pixel.
            const bool tiny = t % 4 == 0;
            table.SineCoefficients[k] = zero(random) == 0 ? 0 : tiny ? small(random) : weight(random);
            table.CosineCoefficients[k] = zero(random) == 0 ? 0 : tiny ? small(random) : weight(random);
        }
        DeriveAmplitudes(table);
        tables.push_back(table);
    }
    int differing = 0;
    for (const HarmonicTable &table : tables) {
        const auto fast = CurvePixels(WindowPlotBox, &table);
        for (int i = 0; i < PlotPointCount; ++i) {
            differing += fast[i] != PlotPixel(WindowPlotBox, i, WaveValue(table, PlotPhase(i)));
        }
    }
    EXPECT_EQ(differing, 0);
    // Without a table the curve is a plain sine of full height.
    const auto start = CurvePixels(WindowPlotBox, nullptr);
    for (int i = 0; i < PlotPointCount; ++i) {
        EXPECT_EQ(start[i], PlotPixel(WindowPlotBox, i, std::sin(PlotPhase(i))));
    }
}

TEST(PlotPixel, MapsPointsAndValuesToPixels) {
    struct Case {
        int i;
        double v;
        Pixel pixel;
    };
    // Here x grows by 1.65 pixels per point from 230 and y falls by 70 per unit from 89. Point 30
    // gives 279.5 and rounds to 280, point 50 gives 312.5 and rounds to 312: halves go to the even
    // number.
    const Case cases[] = {
        {0, 0, {230, 89}},    {10, 0, {246, 89}},  // 246.5 rounds to even
        {50, 0.5, {312, 54}}, {100, 1, {395, 19}}, {200, -1, {560, 159}},
        {30, -0.5, {280, 124}}, {1, 0.01, {232, 88}},
    };
    for (const Case &c : cases) {
        const Pixel p = PlotPixel(WindowPlotBox, c.i, c.v);
        EXPECT_EQ(p, c.pixel) << "i " << c.i << ", v " << c.v << ": got " << p.x << "," << p.y;
    }
    EXPECT_DOUBLE_EQ(PlotPhase(200), 4 * std::numbers::pi);
}

} // namespace
} // namespace stemning
