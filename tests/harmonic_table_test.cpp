/*
 * Checks how a table of sine and cosine weights becomes amplitudes, how those scale the wave, and
 * how closely the fast evaluation follows the exact one. DeriveAmplitudes() stores a rounded
 * magnitude for each pair of weights, and WaveValue() divides the weighted sum by the total of
 * those stored numbers. A test that changes weights by hand must therefore derive again before it
 * evaluates. WaveValue() also serves as the reference for FastWaveValues(), over random and named
 * tables.
 */
#include "fast_waves.h"
#include "harmonic_table.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <random>

#include <cmath>
#include <limits>
#include <numbers>

namespace stemning {
namespace {

using testing::MakeTable;

// The amplitude is the root of the sum of squares, rounded to nearest: (1, 2) gives 2.24 and so 2,
// (7, 7) gives 9.90 and so 10. Each pair is tried at the first, a middle and the last harmonic.
TEST(DeriveAmplitudes, RoundsTheMagnitudeOfEachPair) {
    struct Case {
        int sine, cosine, amplitude;
    };
    const Case cases[] = {
        {0, 0, 0},       {100, 0, 100},  {-100, 0, 100}, {0, -37, 37}, {3, 4, 5},
        {100, 100, 141}, {100, -100, 141}, {1, 1, 1},    {1, 2, 2},    {-50, -50, 71},
        {-100, -100, 141}, {7, 7, 10},
    };
    for (const Case &c : cases) {
        for (int k : {0, 6, 13}) {
            HarmonicTable table;
            table.SineCoefficients[k] = c.sine;
            table.CosineCoefficients[k] = c.cosine;
            // With -1 everywhere beforehand, an entry that DeriveAmplitudes() skipped would show
            // up, even where the right answer is 0.
            table.Amplitudes.fill(-1);
            DeriveAmplitudes(table);
            for (int j = 0; j < HarmonicCount; ++j) {
                EXPECT_EQ(table.Amplitudes[j], j == k ? c.amplitude : 0)
                    << "sine " << c.sine << " cosine " << c.cosine << " at k " << k;
            }
        }
    }
}

// Two squares of -2^31 add up to 2^63, one more than a signed 64-bit integer holds, and the root,
// about 3.04 billion, is too large for the 32-bit result. The second pair is a 3-4-5 triangle
// whose squares already exceed 32 bits.
TEST(DeriveAmplitudes, WeightsFarOutsideTheSlidersDoNotOverflow) {
    HarmonicTable table;
    table.SineCoefficients[2] = std::numeric_limits<std::int32_t>::min();
    table.CosineCoefficients[2] = std::numeric_limits<std::int32_t>::min();
    table.SineCoefficients[3] = 3'000'000;
    table.CosineCoefficients[3] = -4'000'000;
    DeriveAmplitudes(table);
    EXPECT_EQ(table.Amplitudes[2], std::numeric_limits<std::int32_t>::max()); // held at the limit
    EXPECT_EQ(table.Amplitudes[3], 5'000'000);
}

TEST(WaveValue, StartupTableIsThePureSine) {
    const HarmonicTable table = StartupHarmonicTable();
    EXPECT_EQ(table.Amplitudes[0], 100);
    EXPECT_EQ(WaveValue(table, 0.0), 0.0);
    EXPECT_EQ(WaveValue(table, std::numbers::pi / 2), 1.0);
    for (double x = -20; x < 20; x += 0.37) {
        EXPECT_NEAR(WaveValue(table, x), std::sin(x), 1e-15) << x;
    }
}

// With no amplitudes the divisor is 0, and the result has to be 0 rather than the NaN of 0 / 0.
TEST(WaveValue, SilentTableGivesZeroEverywhere) {
    HarmonicTable table;
    for (double x : {0.0, 0.5, std::numbers::pi / 2, 3.0, 1e4}) {
        EXPECT_EQ(WaveValue(table, x), 0.0) << x;
    }
    // The divisor is the amplitude sum alone: weights without amplitudes are silent too.
    table.SineCoefficients[3] = 50;
    EXPECT_EQ(WaveValue(table, 0.3), 0.0);
}

TEST(WaveValue, DividesByTheSumOfRoundedAmplitudes) {
    struct Case {
        const char *name;
        HarmonicTable table;
        double x, expected, tolerance;
    };
    const double pi = std::numbers::pi;
    // At pi/2 the sawtooth's even harmonics vanish and the odd ones alternate in sign, which
    // leaves 83 / 324. With both weights 1 the magnitude 1.41 is rounded to 1, so the value
    // reaches 1.41. A tolerance of 0 asks for the exact number.
    const Case cases[] = {
        // 100 sqrt 2 / 141: the rounding of the amplitude lets the peak pass 1.
        {"sine and cosine 100", MakeTable({100}, {100}), pi / 4, 100 * std::sqrt(2.0) / 141, 1e-15},
        {"cosine 50 on k 11", MakeTable({}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50}), 0.0, 1.0, 0},
        {"sine and cosine 1", MakeTable({1}, {1}), pi / 4, std::sqrt(2.0), 1e-15},
        {"negative weight", MakeTable({0, -50}), pi / 4, -1.0, 1e-15},
        {"sawtooth at pi/2", MakeTable({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7}),
         pi / 2, (100 - 33 + 20 - 14 + 11 - 9 + 8) / 324.0, 1e-15},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(WaveValue(c.table, c.x), c.expected, c.tolerance) << c.name;
    }
}

TEST(WaveValue, SawtoothAmplitudeSumIs324) {
    HarmonicTable sawtooth = MakeTable({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7});
    int sum = 0;
    for (int a : sawtooth.Amplitudes) {
        sum += a;
    }
    EXPECT_EQ(sum, 324);
    // One weight made negative flips its harmonic and leaves the divisor alone.
    HarmonicTable flipped = sawtooth;
    flipped.SineCoefficients[1] = -50;
    DeriveAmplitudes(flipped);
    EXPECT_EQ(flipped.Amplitudes, sawtooth.Amplitudes);
    const double x = 0.7;
    // Only the second harmonic differs, 50 against -50, so the gap is 100 · sin(2x) over the
    // shared divisor 324.
    EXPECT_NEAR(WaveValue(sawtooth, x) - WaveValue(flipped, x), 2 * 50 * std::sin(2 * x) / 324, 1e-15);
}

// Random tables as a user could set them: weights from -100 to 100, many of them 0.
std::vector<HarmonicTable> RandomTables(int count, unsigned seed) {
    // The seed is given by the caller, so a failing table comes back on the next run.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> weight(-100, 100), zero(0, 2);
    std::vector<HarmonicTable> tables;
    for (int t = 0; t < count; ++t) {
        HarmonicTable table;
        for (int k = 0; k < HarmonicCount; ++k) {
            // One draw in three forces the weight to 0, on top of the zeros the weight's own range
            // can give.
            table.SineCoefficients[k] = zero(random) == 0 ? 0 : weight(random);
            table.CosineCoefficients[k] = zero(random) == 0 ? 0 : weight(random);
        }
        DeriveAmplitudes(table);
        tables.push_back(table);
    }
    return tables;
}

TEST(FastWaveValues, StayWithinTheirBoundOfWaveValue) {
    std::vector<HarmonicTable> tables = RandomTables(500, 20261223);
    for (const auto &t : testing::TimbreCases()) {
        tables.push_back(t.table);
    }
    std::vector<double> phases;
    for (int i = 0; i <= 200; ++i) {
        // The constant is 4 pi: 201 evenly spaced phases over two full periods, both ends
        // included.
        phases.push_back(static_cast<double>(12.566370614359172954L * i / 200));
    }
    std::vector<double> values(phases.size());
    double widest = 0, largestError = 0;
    for (const HarmonicTable &table : tables) {
        // The call fills `values` and returns one error bound for the whole table, which is then
        // held against each phase.
        const double bound = fast::FastWaveValues(table, phases.data(), values.data(), static_cast<int>(phases.size()));
        widest = std::max(widest, bound);
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const double error = std::fabs(values[i] - WaveValue(table, phases[i]));
            // Kept as a share of the bound, so that tables with different bounds can be compared:
            // 0.05 means a twentieth of what was allowed.
            largestError = std::max(largestError, error / bound);
            ASSERT_LE(error, bound) << "phase " << phases[i];
        }
    }
    // Narrow enough that a recompute is rare, and wide enough to spare: the largest error
    // seen uses only a small part of the bound.
    EXPECT_LT(widest, 1e-9);
    EXPECT_LT(largestError, 0.05);
}

} // namespace
} // namespace stemning
