// The guide: opened with F1 and from the menu, one window, closed with Escape, readable with
// the keyboard; and every number it gives checked against the program's own sounds.
#include "guide_window.h"
#include "harmonic_numbers.h"
#include "harmonic_table.h"
#include "heard_harmonics.h"
#include "phase_mix.h"
#include "note_analysis.h"
#include "presets.h"
#include "render_and_play.h"
#include "sample_renderer.h"
#include "support/processes.h"
#include "support/sound_measures.h"
#include "support/tables.h"
#include "support/window_fixture.h"

#include <QScreen>
#include <QTextBrowser>
#include <QFontDatabase>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace stemning {
namespace {

// simplified() turns each run of spaces and line breaks into one space, so a sentence wrapped over
// several lines of the HTML can be searched for as one line of UTF-8.
std::string GuideText() {
    QTextDocument document;
    document.setHtml(QString::fromStdString(testing::ReadFile(STEMNING_GUIDE_HTML)));
    return document.toPlainText().simplified().toStdString();
}

// The match is exact down to case, decimal comma and signs such as ×, so rewording a quoted
// sentence in the guide fails the test that holds its number.
bool Says(const std::string &text) { return GuideText().find(text) != std::string::npos; }

// Gives the samples alone: the first 44 bytes, the length of a plain PCM WAV header, would
// otherwise be measured as sound.
std::vector<std::uint8_t> Rendered(const HarmonicTable &table, std::string_view mode, double frequency = 440,
                                   std::int32_t vibrato = 0) {
    const WaveImage image = BuildWaveImage(2500, 60, frequency, Voicing{table, mode, vibrato});
    return {image.begin() + 44, image.end()};
}

using testing::Amplitude;

TEST(GuideNumbers, TheTemperedThirdBeats17AndAHalfTimesASecondTheFifthOneAndAHalfTheJustTriadNot) {
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const auto tempered = Rendered(sawtooth, ModeTempered), just = Rendered(sawtooth, ModePure);
    struct Beat {
        double a, b; // the two partials that beat, in Hz
        double rate; // as the guide gives it
        const char *says;
    };
    // The third's 4th partial lies at 4 · 440 · 2^(4/12) = 2217.46 Hz, 17.46 above the root's 5th
    // at 2200; the fifth's 2nd lies at 2 · 440 · 2^(7/12) = 1318.51 Hz, 1.49 below the root's 3rd
    // at 1320.
    const Beat beats[] = {
        {5 * 440.0, 4 * 440 * std::cbrt(2.0), 17.5, "svæver cirka 17,5 gange i sekundet"},
        {3 * 440.0, 2 * 440 * std::pow(2.0, 7.0 / 12), 1.5, "cirka 1,5 gange i sekundet"},
    };
    for (const Beat &beat : beats) {
        SCOPED_TRACE(beat.says);
        EXPECT_TRUE(Says(beat.says));
        EXPECT_NEAR(std::abs(beat.b - beat.a), beat.rate, 0.05);
        // Both partials sound in the tempered triad; in the just one the second is the first.
        EXPECT_GT(Amplitude(tempered, beat.a), 1.0);
        EXPECT_GT(Amplitude(tempered, beat.b), 1.0);
        // A tone of finite length spreads a little around its frequency, and b may lie only 1.49
        // Hz from a strong a, so the limit is a share of a's strength and not near zero.
        EXPECT_LT(Amplitude(just, beat.b), 0.2 * Amplitude(just, beat.a));
    }
    EXPECT_TRUE(Says("I den rene treklang falder deltonerne sammen, og der er ingen svævning."));
    // 5512.5 Hz is half the sample rate. A partial above it folds down to another frequency, where
    // it need not meet the others.
    EXPECT_TRUE(Says("den tempererede treklang svæver; den rene står stille, så længe deltonerne ligger under 5512,5 Hz"));
}

TEST(GuideNumbers, AVibratoPartnerNHzAwayBeatsNTimesASecondAndScalesWithTheFrequency) {
    EXPECT_TRUE(Says("med 3 i feltet svæver tonen 3 gange i sekundet ved 440 Hz"));
    EXPECT_TRUE(Says("partneren N · f / 440 Hz over"));
    EXPECT_TRUE(Says("med 3 i feltet svæver tonen 1,5 gange i sekundet ved 220 Hz"));
    struct Case {
        int n;
        double frequency, beats;
    };
    // The partner lies n · f / 440 above the tone: 3 · 220 / 440 = 1.5 and 4 · 880 / 440 = 8. Only
    // these last two cases tell that rule from a fixed distance of n Hz.
    for (const Case c : {Case{2, 440, 2}, Case{3, 440, 3}, Case{5, 440, 5}, Case{3, 220, 1.5}, Case{4, 880, 8}}) {
        SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.frequency));
        // A pure sine has one partial, so tone and partner make a single beat; overtones would add
        // faster ones on top.
        const auto samples = Rendered(PresetTable(PureSinePositions), ModeTone, c.frequency, c.n);
        EXPECT_NEAR(testing::FadesPerSecond(samples), c.beats, 0.5);
    }
}

TEST(GuideNumbers, TheSquareHasOddPartialsOfStrengthOneOverN) {
    EXPECT_TRUE(Says("den n'te deltone har styrken 1/n: 33 for den 3., 20 for den 5. og 14 for den 7."));
    const HarmonicTable square = PresetTable(SquarePositions);
    // Amplitudes is indexed from zero, so the n-th partial is at n - 1. The weights are whole
    // numbers: 100/7 gives 14, which is why the ratios below may be off by 0.01.
    EXPECT_EQ(square.Amplitudes[2], 33);
    EXPECT_EQ(square.Amplitudes[4], 20);
    EXPECT_EQ(square.Amplitudes[6], 14);
    const auto samples = Rendered(square, ModeTone);
    const double fundamental = Amplitude(samples, 440);
    for (int n = 2; n <= 8; ++n) {
        const double ratio = Amplitude(samples, n * 440.0) / fundamental;
        if (n % 2 == 0) {
            EXPECT_LT(ratio, 0.01) << n;
        } else {
            EXPECT_NEAR(ratio, 1.0 / n, 0.01) << n;
        }
    }
}

TEST(GuideNumbers, SineOrCosineWeightsDrawAnotherCurveButSoundTheSame) {
    EXPECT_TRUE(Says("50 på sinus-delen og 50 på cosinus-delen giver 71 i amplitude"));
    // √(50² + 50²) = 70.7, rounded to 71, on the second harmonic; the first is left at 0.
    EXPECT_EQ(testing::MakeTable({0, 50}, {0, 50}).Amplitudes[1], 71);
    const HarmonicTable sine = PresetTable(SawtoothPositions);
    HarmonicTable cosine;
    cosine.CosineCoefficients = sine.SineCoefficients;
    // Amplitudes does not follow the coefficients by itself: this has to run after the last change
    // to them and before the table is compared.
    DeriveAmplitudes(cosine);
    EXPECT_EQ(cosine.Amplitudes, sine.Amplitudes); // the bold readouts stay
    const auto a = Rendered(sine, ModeTone), b = Rendered(cosine, ModeTone);
    EXPECT_NE(a, b); // another curve
    // The 13th and 14th, at 5720 and 6160 Hz, lie above half the sample rate. The loop can still
    // take them in because it compares curve with curve, not with a known strength.
    for (int n = 1; n <= 14; ++n) {
        EXPECT_NEAR(Amplitude(a, n * 440.0), Amplitude(b, n * 440.0), 0.3) << n; // the same partials
    }
}

TEST(GuideNumbers, At880HzTheSeventhPartialFoldsDownTo4865Hz) {
    EXPECT_TRUE(Says("tonen burde ligge ved 7 × 880 = 6160 Hz"));
    EXPECT_TRUE(Says("kan ikke gengive noget over 5512,5 Hz"));
    EXPECT_TRUE(Says("høres ved 4865 Hz"));
    EXPECT_EQ(SampleRate / 2.0, 5512.5);
    HarmonicTable seventh;
    seventh.SineCoefficients[6] = 100;
    DeriveAmplitudes(seventh);
    const auto samples = Rendered(seventh, ModeTone, 880);
    EXPECT_GT(Amplitude(samples, 4865), 10.0);
    EXPECT_LT(Amplitude(samples, 880), 0.5);
    // Sampled at 11025 Hz, a 6160 Hz sine gives the same samples as one at 11025 - 6160 = 4865 Hz,
    // but for the sign.
    EXPECT_EQ(SampleRate - 7 * 880, 4865);
}

TEST(GuideNumbers, TheHarmonicsViewListsTheTriadsBeatsAndTheSeventhPartialsCents) {
    EXPECT_TRUE(Says("1,49 Hz og 17,46 Hz i den tempererede treklang, 0,00 Hz i den rene"));
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    std::vector<std::string> tempered;
    for (const BeatPair &pair : TriadBeatPairs(sawtooth, ModeTempered, 440)) {
        tempered.push_back(BeatPairText(pair).substr(0, BeatPairText(pair).find(':')));
    }
    EXPECT_NE(std::find(tempered.begin(), tempered.end(), "1,49 Hz"), tempered.end());
    EXPECT_NE(std::find(tempered.begin(), tempered.end(), "17,46 Hz"), tempered.end());
    for (const BeatPair &pair : TriadBeatPairs(sawtooth, ModePure, 440)) {
        EXPECT_EQ(BeatPairText(pair).substr(0, 8), "0,00 Hz:");
    }
    EXPECT_TRUE(Says("ved 440 Hz ligger 3. deltone ved 1320 Hz, 2 cent over e3; 7. deltone ligger ved 3080 Hz, 31 cent under g4"));
    const auto rows = HarmonicRows(sawtooth, 440);
    // Index 2 is the third partial only because the sawtooth has a weight on every harmonic;
    // silent ones get no row. 1200 log2(3) = 1901.96 cents is 2 above 19 semitones, and 1200
    // log2(7) = 3368.83 is 31 below 34.
    EXPECT_EQ(rows[2].note.written + " " + CentsText(rows[2].note.cents), "e3 +2 cent");
    EXPECT_EQ(rows[6].note.written + " " + CentsText(rows[6].note.cents), "g4 −31 cent");
    // Soloed, the third partial alone sounds: a pure tone at 1320 Hz.
    const auto solo = Rendered(HeardTable(sawtooth, SoloToggled({}, 2)), ModeTone);
    // In the full sawtooth the fundamental is three times as strong as the third partial, so this
    // fails unless the solo reaches the rendered table.
    EXPECT_GT(Amplitude(solo, 1320), 10 * Amplitude(solo, 440));
}

TEST(GuideNumbers, MixedPhasesDrawAnotherCurveButEveryPartialSoundsAsStrong) {
    EXPECT_TRUE(Says("hver af de første seks deltoner næsten lige så stærk som før, med under 1 dB forskel"));
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const auto before = Rendered(sawtooth, ModeTone);
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const HarmonicTable mixed = MixPhases(sawtooth, seed);
        EXPECT_EQ(mixed.Amplitudes, sawtooth.Amplitudes); // the bold readouts
        const auto after = Rendered(mixed, ModeTone);
        EXPECT_NE(after, before);
        // Rounding weighs more in decibels the weaker the partial; the sixth still has about a
        // sixth of the fundamental's strength.
        for (int n = 1; n <= 6; ++n) {
            // The 8-bit samples' rounding falls on the harmonics of a periodic tone, differently
            // for each curve; it stays under 1 dB.
            EXPECT_LT(std::abs(20 * std::log10(Amplitude(after, n * 440.0) / Amplitude(before, n * 440.0))), 1.0) << n;
        }
    }
}

TEST(GuideNumbers, TheSawtoothIsBuiltOfPartialsOfStrengthOneOverN) {
    EXPECT_TRUE(Says("den n'te deltone har styrken 1/n af grundtonens: 50, 33, 25, 20"));
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(sawtooth.Amplitudes[n - 1], static_cast<int>(std::lround(100.0 / n))) << n;
    }
}

TEST(GuideNumbers, TheSavedSawtoothAnalysesBackToItsRecipe) {
    EXPECT_TRUE(Says("grundtone 196,0 Hz, 14 deltoner forklarer 100 %"));
    EXPECT_TRUE(Says("sinusskyderne står på 100, 53, 34, 26, 20"));
    // The tone as "Gem tonen som WAV-fil…" saves it at the window's volume, read back as any
    // reader of the file does.
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    std::vector<std::uint8_t> bytes;
    // At 196 Hz the 14th harmonic lies at 2744 Hz, under half the sample rate, so no partial
    // folds. These are bare samples, with no header to skip.
    RenderSamples(bytes, SampleCount(2500), 60, 196, Voicing{sawtooth, ModeTone});
    std::vector<float> samples;
    for (std::uint8_t b : bytes) {
        // Unsigned 8-bit samples rest at 128: 0 becomes -1, 128 becomes 0 and 255 becomes 127/128.
        samples.push_back((float(b) - 128) / 128);
    }
    const NoteAnalysis found = AnalyseNote(samples, SampleRate);
    ASSERT_TRUE(found.steady);
    EXPECT_EQ(std::lround(found.fundamentalHz * 10), 1960);
    EXPECT_EQ(std::lround(found.explained * 100), 100);
    // What the analysis finds, not the preset's own amplitudes of 50, 33 and 25. The comparison is
    // exact, so a change in the analysis that moves a weight by one unit also calls for a new
    // sentence in the guide.
    const int weights[] = {100, 53, 34, 26, 20};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(found.sine[k], weights[k]) << k;
    }
}

class Guide : public testing::WindowTest {};

TEST_F(Guide, F1AndTheMenuOpenOneGuideThatEscapeCloses) {
    QTest::keyClick(form_.get(), Qt::Key_F1);
    // The guide is a child of the window, so counting such children counts the guides that exist.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->findChildren<ui::GuideWindow *>().size() == 1; }, 1000));
    ui::GuideWindow *guide = form_->findChildren<ui::GuideWindow *>().front();
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FALSE(guide->isModal());
    EXPECT_EQ(guide->windowTitle().toStdString(), "Vejledning");
    // Once: F1 again, or the menu's last entry, shows the same window.
    QTest::keyClick(form_.get(), Qt::Key_F1);
    QStringList menu = ContextMenuAt(QPoint(10, 600));
    // With the entries that carry a slash gone, back() is the last entry of the menu itself.
    menu.removeIf([](const QString &entry) { return entry.contains(u'/'); }); // the examples' submenu
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.back().toStdString(), "Vejledning");
    EXPECT_EQ(form_->ShowGuide(), guide);
    EXPECT_EQ(form_->findChildren<ui::GuideWindow *>().size(), 1);
    // Its text, its pictures, its text size that of the desktop.
    QTextBrowser *browser = guide->Browser();
    EXPECT_NE(browser->toPlainText().indexOf(QStringLiteral("Forsøg til undervisningen")), -1);
    for (const char *picture : {"vindue.png", "savtak.png"}) {
        const QVariant image = browser->document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(picture)));
        // The document may hold a picture as QImage or as QPixmap; it counts as missing only when
        // neither can be had.
        EXPECT_FALSE(image.value<QImage>().isNull() && image.value<QPixmap>().isNull()) << picture;
    }
    EXPECT_EQ(guide->font().pointSizeF(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF());
    // Tab walks its links, in the guide's own window.
    guide->activateWindow();
    QApplication::setActiveWindow(guide);
    ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
    browser->setFocus();
    // Tab selects the text of the next link, so the two titles below pin the order of the guide's
    // first links.
    QTest::keyClick(browser, Qt::Key_Tab);
    EXPECT_TRUE(browser->textCursor().hasSelection());
    EXPECT_EQ(browser->textCursor().selectedText().toStdString(), "Vinduet");
    QTest::keyClick(browser, Qt::Key_Tab);
    EXPECT_EQ(browser->textCursor().selectedText().toStdString(), "At gemme lyde, kurver og opsætninger");
    // Escape closes it.
    QTest::keyClick(browser, Qt::Key_Escape);
    // Closing hides the guide at once, but the object goes later, in the event loop; the pointer
    // must not be used after the wait below.
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->findChildren<ui::GuideWindow *>().isEmpty(); }, 1000));
}

// The guide opens on the screen, wherever the window stands: beside it where there is room on
// one side, over it where not.
TEST_F(Guide, OpensWithinTheScreenBesideTheWindowWhereThereIsRoom) {
    const QRect area = form_->screen()->availableGeometry();
    // QRect::right() is the last pixel inside, left + width - 1, hence the + 1: on a screen from 0
    // to 1919 a window 1000 wide goes to x 920 and ends at 1919.
    for (const int left : {area.left(), area.center().x() - form_->width() / 2, area.right() + 1 - form_->width()}) {
        SCOPED_TRACE("window at x " + std::to_string(left));
        form_->move(left, area.top());
        QTest::qWait(50);
        ui::GuideWindow *guide = form_->ShowGuide();
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
        const QRect placed = guide->frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                           << placed.height();
        const QRect window = form_->frameGeometry();
        // Both right edges are inclusive, so their difference is the free width: a window ending
        // at 999 on that screen leaves 1919 - 999 = 920 pixels.
        const bool room = window.left() - area.left() >= placed.width() || area.right() - window.right() >= placed.width();
        // With too little room on both sides an overlap is allowed, and only staying within the
        // screen is required.
        if (room) {
            EXPECT_FALSE(placed.intersects(window));
        }
        // ShowGuide() hands back a guide that is still open. Closing it and letting events run has
        // the next pass place a new one for the new position.
        guide->close();
        QTest::qWait(50);
    }
}

} // namespace
} // namespace stemning
