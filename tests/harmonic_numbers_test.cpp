/*
 * Checks note names, levels, beat rates, muting and phase mixing against numbers worked out by
 * hand, or against the same result reached another way. The tables come from presets, from
 * MakeTable or from generators with fixed seeds; a table whose weights are set one by one goes
 * through DeriveAmplitudes before use, so that its amplitudes match them. The solo and mute test
 * goes further, from ControlValues through SoundOf to the bytes of SoundImage. Harmonics count
 * from 0 as indices into tables and listening state, but from 1 in rows and beat pairs.
 */
#include "harmonic_numbers.h"
#include "heard_harmonics.h"
#include "phase_mix.h"
#include "presets.h"
#include "sound_recipe.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace stemning {
namespace {

using testing::MakeTable;

struct NoteCase {
    double hz;
    const char *written;
    const char *spoken;
    int cents; // rounded
};

// Each harmonic's note and cents, worked out by hand from 1200 log2(n): the n-th harmonic lies
// 1200 log2(n) cents above the fundamental (3: 1901.96, 5: 2786.31, 7: 3368.83, 11: 4151.32).
TEST(NearestNote, NamesTheHarmonicsOfA1C1AndContraA) {
    // The names are Danish: h is B natural and b is B flat, and the octave shows in the case and
    // the figure, from A₁ through A and a to a1. 4840 Hz lies close to the border between two
    // names: 4151.32 cents is 48.68 below 42 semitones, so it is dis5 at -49.
    const NoteCase cases[] = {
        {440, "a1", "a en", 0},         {880, "a2", "a to", 0},          {1320, "e3", "e tre", 2},
        {1760, "a3", "a tre", 0},       {2200, "cis4", "cis fire", -14}, {2640, "e4", "e fire", 2},
        {3080, "g4", "g fire", -31},    {3520, "a4", "a fire", 0},       {3960, "h4", "h fire", 4},
        {4400, "cis5", "cis fem", -14}, {4840, "dis5", "dis fem", -49},  {5280, "e5", "e fem", 2},
        {5720, "f5", "f fem", 41},      {6160, "g5", "g fem", -31},
        {261.63, "c1", "c en", 0},      {523.26, "c2", "c to", 0},       {784.89, "g2", "g to", 2},
        {1308.15, "e3", "e tre", -14},  {1831.41, "b3", "b tre", -31},
        {55, "A₁", "kontra-A", 0},      {110, "A", "store A", 0},        {165, "e", "lille e", 2},
        {220, "a", "lille a", 0},       {12320, "g6", "g seks", -31},    {130.81, "c", "lille c", 0},
        {123.47, "H", "store H", 0},
    };
    for (const NoteCase &c : cases) {
        const TemperedNote note = NearestNote(c.hz);
        EXPECT_EQ(note.written, c.written) << c.hz;
        EXPECT_EQ(note.spoken, c.spoken) << c.hz;
        EXPECT_EQ(std::lround(note.cents), c.cents) << c.hz;
        // Half a semitone is 50 cents; anything further off would mean that a nearer note was
        // passed over.
        EXPECT_LE(std::abs(note.cents), 50.0) << c.hz;
    }
    EXPECT_NEAR(NearestNote(3080).cents, -31.17, 0.01);
    EXPECT_EQ(NearestNote(3080).semitonesFromA1, 34);
}

TEST(HarmonicRows, ListEveryHarmonicWithWeightAndItsLevelAgainstTheStrongest) {
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const auto rows = HarmonicRows(sawtooth, 440);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[2].number, 3);
    EXPECT_EQ(rows[2].frequency, 1320);
    // The level comes from the whole weight 33, not from 1/3: 20 log10(0.33) = -9.63 dB, shown as
    // 9,6, where 1/3 would give 9,5.
    EXPECT_NEAR(rows[2].levelDb, 20 * std::log10(0.33), 1e-9);
    EXPECT_EQ(rows[0].levelDb, 0);
    EXPECT_EQ(SpokenRow(rows[2]), "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB");
    EXPECT_EQ(SpokenRow(rows[6]), "7. deltone: 3080 Hz, g fire, minus 31 cent, minus 17,1 dB");
    EXPECT_EQ(SpokenRow(rows[0]), "1. deltone: 440 Hz, a en, 0 cent, 0,0 dB");
    EXPECT_EQ(LevelText(rows[2].levelDb), "−9,6 dB");
    EXPECT_EQ(CentsText(rows[2].note.cents), "+2 cent");
    EXPECT_EQ(CentsText(rows[6].note.cents), "−31 cent");

    // The square wave has odd harmonics only; a cosine weight counts as a sine weight does.
    const auto square = HarmonicRows(PresetTable(SquarePositions), 55);
    // Harmonics with no weight get no row, so index 1 is the 3rd harmonic here.
    ASSERT_EQ(square.size(), 7u);
    EXPECT_EQ(square[1].number, 3);
    EXPECT_EQ(square[1].note.written, "e");
    const auto cosine = HarmonicRows(MakeTable({}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -40}), 261.63);
    ASSERT_EQ(cosine.size(), 1u);
    EXPECT_EQ(cosine[0].number, 14);
    // The level is taken against the strongest harmonic, which is this one itself, so neither the
    // size nor the sign of -40 shows.
    EXPECT_EQ(cosine[0].levelDb, 0);
    EXPECT_TRUE(HarmonicRows(MakeTable({}), 440).empty());
}

TEST(HarmonicPartValue, ThePartsAddUpToTheCurve) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> weight(-100, 100);
    for (int trial = 0; trial < 20; ++trial) {
        HarmonicTable table;
        for (int k = 0; k < HarmonicCount; ++k) {
            table.SineCoefficients[k] = weight(random);
            table.CosineCoefficients[k] = trial % 2 ? weight(random) : 0;
        }
        DeriveAmplitudes(table);
        for (double x : {0.0, 0.3, 1.7, 4.0, 12.5}) {
            double sum = 0;
            for (int k = 0; k < HarmonicCount; ++k) {
                sum += HarmonicPartValue(table, k, x);
            }
            EXPECT_NEAR(sum, WaveValue(table, x), 1e-12);
        }
    }
    // An empty table leaves nothing to divide by; the part still has to be 0, and a NaN would fail
    // the comparison.
    EXPECT_EQ(HarmonicPartValue(MakeTable({}), 0, 1.0), 0);
    // The fundamental of a 100/50 table: 100 sin x / 150.
    EXPECT_NEAR(HarmonicPartValue(MakeTable({100, 50}), 0, 0.5), 100 * std::sin(0.5) / 150, 1e-15);
}

// Voice 0 is the root, 1 the fifth and 2 the third. Low and high go by frequency, not by voice:
// the tempered fifth's 2nd partial at 1318.5 Hz is the low side against the root's 3rd at 1320.
struct PairCase {
    int lowVoice, lowHarmonic, highVoice, highHarmonic;
    double beat;
};

// A pair with low and high swapped does not match, and the beat may be off by less than 0.005 Hz.
bool Lists(const std::vector<BeatPair> &pairs, const PairCase &c) {
    for (const BeatPair &p : pairs) {
        if (p.lowVoice == c.lowVoice && p.lowHarmonic == c.lowHarmonic && p.highVoice == c.highVoice &&
            p.highHarmonic == c.highHarmonic && std::abs(p.beatHz - c.beat) < 0.005) {
            return true;
        }
    }
    return false;
}

TEST(TriadBeatPairs, AJustTriadsNeighbouringPartialsMeetAndATemperedOnesBeat) {
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    for (double f : {440.0, 261.63, 55.0, 880.0}) {
        const auto just = TriadBeatPairs(sawtooth, ModePure, f);
        ASSERT_FALSE(just.empty()) << f;
        for (const BeatPair &p : just) {
            EXPECT_LT(p.beatHz, 1e-9) << f; // every partial of the three lies on f/4's multiples
        }
        // Where the two frequencies meet, the lower voice number is expected on the low side.
        EXPECT_TRUE(Lists(just, {0, 3, 1, 2, 0})) << f; // the fifth's 2nd meets the root's 3rd
        EXPECT_TRUE(Lists(just, {0, 5, 2, 4, 0})) << f; // the third's 4th meets the root's 5th
    }
    // Tempered at 440: fifth 659.2551 Hz, third 554.3653 Hz.
    const auto tempered = TriadBeatPairs(sawtooth, ModeTempered, 440);
    // The fifth is tempered narrow, so its 2k-th partial lies k · 1.4898 Hz under the root's
    // 3k-th. The third is tempered wide: 4 · 554.3653 - 2200 = 17.4612, with the root on the low
    // side.
    const PairCase expected[] = {
        {1, 2, 0, 3, 1.4898}, {1, 4, 0, 6, 2.9796}, {1, 6, 0, 9, 4.4694}, {1, 8, 0, 12, 5.9592},
        {0, 5, 2, 4, 17.4612},
    };
    for (const PairCase &c : expected) {
        EXPECT_TRUE(Lists(tempered, c)) << c.lowHarmonic << " " << c.highHarmonic;
    }
    // Slowest first: the texts checked at the end rely on tempered[0] being the 1.4898 Hz pair.
    for (std::size_t i = 0; i < tempered.size(); ++i) {
        EXPECT_LT(tempered[i].beatHz, CloseBeatHz);
        EXPECT_NEAR(tempered[i].highFrequency - tempered[i].lowFrequency, tempered[i].beatHz, 1e-9);
        if (i > 0) {
            EXPECT_LE(tempered[i - 1].beatHz, tempered[i].beatHz);
        }
    }
    // An octave lower, half as fast.
    EXPECT_TRUE(Lists(TriadBeatPairs(sawtooth, ModeTempered, 220), {1, 2, 0, 3, 0.7449}));
    // Only partials that sound: the square wave has no even harmonic, so the fifth's 2nd is out.
    EXPECT_FALSE(Lists(TriadBeatPairs(PresetTable(SquarePositions), ModeTempered, 440), {1, 2, 0, 3, 1.4898}));
    // A single tone has no second voice to pair with.
    EXPECT_TRUE(TriadBeatPairs(sawtooth, ModeTone, 440).empty());
    EXPECT_EQ(SpokenBeatPair(tempered[0]),
              "kvint, 2. deltone, 1318,5 Hz, og grundtone, 3. deltone, 1320 Hz: svæver 1,49 gange i sekundet");
    EXPECT_EQ(BeatPairText(tempered[0]), "1,49 Hz: kvint 2. (1318,5 Hz) og grundtone 3. (1320 Hz)");
}

TEST(PartnerBeats, EachVoiceBeatsAgainstItsPartnerInProportion) {
    // The partner's distance scales with the voice: 4 Hz on the root gives 4 · 3/2 = 6 on the
    // fifth and 4 · 5/4 = 5 on the third, listed in that order.
    const auto just = PartnerBeats(ModePure, 440, 4, 440);
    ASSERT_EQ(just.size(), 3u);
    EXPECT_NEAR(just[0], 4, 1e-9);
    EXPECT_NEAR(just[1], 6, 1e-9);
    EXPECT_NEAR(just[2], 5, 1e-9);
    const auto tone = PartnerBeats(ModeTone, 220, -3, 440);
    ASSERT_EQ(tone.size(), 1u);
    // 3 · 220 / 440 = 1.5: a partner below the tone beats as fast as one above, so the sign is
    // dropped.
    EXPECT_NEAR(tone[0], 1.5, 1e-9);
    EXPECT_TRUE(PartnerBeats(ModeTempered, 440, 0, 440).empty());
}

TEST(Listening, MuteAndSoloChangeWhatSoundsNotTheWeights) {
    Listening l;
    l = WithMuted(l, 2, true);
    EXPECT_TRUE(IsSilenced(l, 2));
    EXPECT_FALSE(IsSilenced(l, 1));
    l = WithMuted(l, 2, false);
    EXPECT_EQ(l, Listening{});
    l = SoloToggled(l, 4);
    EXPECT_TRUE(IsSolo(l, 4));
    for (int k = 0; k < HarmonicCount; ++k) {
        EXPECT_EQ(IsSilenced(l, k), k != 4);
    }
    EXPECT_EQ(SoloToggled(l, 4), Listening{});
    // Soloing another harmonic moves the solo there; soloing the same one again, as above, ends
    // it.
    EXPECT_TRUE(IsSolo(SoloToggled(l, 6), 6));
}

// A soloed harmonic's sound is byte for byte the sound of a setup that holds only it, in every
// mode, with vibrato; a muted one's is that of the setup without it.
TEST(Listening, ASoloedHarmonicSoundsAsASetupOfItAlone) {
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    ControlValues all;
    for (int k = 0; k < HarmonicCount; ++k) {
        all.sine[k] = sawtooth.SineCoefficients[k];
    }
    // Gives index 3 both a sine and a cosine part, so the loop's middle case shows that the two
    // are silenced together.
    all.cosine[3] = 30;
    all.vibrato = true;
    all.durationMs = 300;
    for (std::string_view mode : {ModeTone, ModePure, ModeTempered}) {
        for (int k : {0, 3, 13}) {
            ControlValues solo = all;
            solo.listening = SoloToggled({}, k);
            ControlValues alone = all;
            alone.sine = {};
            alone.cosine = {};
            alone.sine[k] = all.sine[k];
            alone.cosine[k] = all.cosine[k];
            // Equal bytes include equal loudness: the solo has to be scaled by what is heard, not
            // by the full table's weights.
            EXPECT_EQ(SoundImage(SoundOf(solo, mode)), SoundImage(SoundOf(alone, mode))) << mode << k;

            ControlValues muted = all;
            muted.listening = WithMuted({}, k, true);
            ControlValues without = all;
            without.sine[k] = 0;
            without.cosine[k] = 0;
            EXPECT_EQ(SoundImage(SoundOf(muted, mode)), SoundImage(SoundOf(without, mode))) << mode << k;
            // Without this, a harmonic that added nothing to the sound would let the mute pass
            // unproved.
            EXPECT_NE(SoundImage(SoundOf(muted, mode)), SoundImage(SoundOf(all, mode))) << mode << k;
        }
    }
}

TEST(MixPhases, KeepsEveryAmplitudeAndMovesTheSplit) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> weight(-100, 100);
    // The last table has amplitude √(100² + 100²) = 141 on two harmonics. No weight may exceed
    // 100, so that amplitude cannot be put wholly on the sine or the cosine, as one up to 100 can.
    std::vector<HarmonicTable> tables = {PresetTable(SawtoothPositions), PresetTable(SquarePositions),
                                         PresetTable(TrianglePositions), MakeTable({100, 100}, {100, -100})};
    for (int trial = 0; trial < 30; ++trial) {
        HarmonicTable t;
        for (int k = 0; k < HarmonicCount; ++k) {
            t.SineCoefficients[k] = weight(random);
            t.CosineCoefficients[k] = weight(random);
        }
        DeriveAmplitudes(t);
        tables.push_back(t);
    }
    for (const HarmonicTable &table : tables) {
        for (std::uint64_t seed : {1u, 2u, 99u}) {
            const HarmonicTable mixed = MixPhases(table, seed);
            // Exact, although the weights are whole numbers: the split is free only among pairs
            // whose rounded length is the old amplitude.
            EXPECT_EQ(mixed.Amplitudes, table.Amplitudes);
            for (int k = 0; k < HarmonicCount; ++k) {
                EXPECT_LE(std::abs(mixed.SineCoefficients[k]), 100);
                EXPECT_LE(std::abs(mixed.CosineCoefficients[k]), 100);
            }
            EXPECT_EQ(MixPhases(table, seed).SineCoefficients, mixed.SineCoefficients);
        }
    }
    // The sawtooth's strong harmonics get cosine parts, and the curve changes a lot.
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const HarmonicTable mixed = MixPhases(sawtooth, 5);
    EXPECT_NE(mixed.CosineCoefficients, sawtooth.CosineCoefficients);
    double largest = 0;
    // 200 steps of 0.0628 cover two periods of the wave.
    for (int i = 0; i < 200; ++i) {
        largest = std::max(largest, std::abs(WaveValue(mixed, i * 0.0628) - WaveValue(sawtooth, i * 0.0628)));
    }
    EXPECT_GT(largest, 0.2);
    EXPECT_NE(MixPhases(sawtooth, 6).SineCoefficients, mixed.SineCoefficients);
}

} // namespace
} // namespace stemning
