// The catalogue: the compiled catalogues read in place, the language chosen from the system or
// the browser, and the core's own words (numbers, notes, beats, file names) in each language.
#include "catalogue.h"
#include "catalogue_data.h"
#include "harmonic_numbers.h"
#include "harmonic_texts.h"
#include "language_choice.h"
#include "message_file.h"
#include "presets.h"
#include "render_and_play.h"
#include "setup_file.h"
#include "sound_recipe.h"
#include "support/in_language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace stemning {
namespace {

using testing::InLanguage;

// The compiled catalogue of `code`: built into the program, or (for the page's core, which
// loads its catalogues while running) as msgfmt wrote it.
std::span<const std::uint8_t> Embedded(std::string_view code) {
    // A catalogue built into the program wins, and its bytes are handed out without a copy.
    for (const text::EmbeddedCatalogue &catalogue : text::EmbeddedCatalogues()) {
        if (catalogue.code == code) {
            return catalogue.bytes;
        }
    }
    // The spans handed out point into this map. It is static, a std::map does not move its entries
    // when others are added, and a filled vector is not touched again, so the spans stay valid
    // until the program ends.
    static std::map<std::string, std::vector<std::uint8_t>> read;
    std::vector<std::uint8_t> &bytes = read[std::string(code)];
    // A file is read just once. One that is missing or empty leaves its entry empty, so the next
    // call tries it again and the caller gets an empty span.
    if (bytes.empty()) {
        std::ifstream file(std::string(STEMNING_CATALOGUE_DIR) + "/" + std::string(code) + ".mo", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // The catalogue is also handed to the text module, as a copy of its own, so that
        // UseLanguage and Tr know the language and not only the tests that read the bytes.
        text::AddCatalogue(code, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    return bytes;
}

// The catalogues the tests speak in, loaded where they are not built in.
[[maybe_unused]] const bool LanguagesLoaded = !Embedded("en").empty() && !Embedded(text::PseudoLanguageCode).empty();

TEST(MessageFile, FindsEveryEntryOfMsgfmtsOutputAndNothingElse) {
    const text::MessageFile english(Embedded("en"));
    ASSERT_GT(english.Size(), 300u);
    EXPECT_STREQ(english.Find("Ren treklang"), "Just triad");
    EXPECT_STREQ(english.Find("Lyt til tonen alene"), "Play the tone alone");
    // gettext joins a context and its text with the byte 4 into one key. The octal escape ends
    // before the "s", which is no octal digit.
    EXPECT_STREQ(english.Find("file name\4savtak"), "sawtooth");
    EXPECT_EQ(english.Find("savtak"), nullptr); // only with its context
    // Just the exact key counts: one letter too few, one space too many, or a byte that cannot
    // occur in UTF-8 finds nothing.
    EXPECT_EQ(english.Find("Ren treklan"), nullptr);
    EXPECT_EQ(english.Find("Ren treklang "), nullptr);
    EXPECT_EQ(english.Find("\xff"), nullptr);
}

TEST(MessageFile, RefusesBytesThatAreNotAWholeCatalogue) {
    const std::span<const std::uint8_t> english = Embedded("en");
    std::vector<std::uint8_t> bytes(english.begin(), english.end());
    // Each change is made to a fresh copy, so the faults do not add up and each must be refused on
    // its own. A refused catalogue is one with no entries.
    const auto broken = [&](auto change) {
        std::vector<std::uint8_t> copy = bytes;
        change(copy);
        return text::MessageFile(copy).Size() == 0;
    };
    EXPECT_TRUE(broken([](auto &b) { b[0] ^= 1; }));                          // not the magic number
    EXPECT_TRUE(broken([](auto &b) { b.resize(b.size() / 2); }));             // cut short
    // Bytes 8 to 11 of a compiled catalogue hold the number of entries. All set to 0xff they read
    // 4,294,967,295 in either byte order.
    EXPECT_TRUE(broken([](auto &b) { b[8] = b[9] = b[10] = b[11] = 0xff; })); // more entries than bytes
    EXPECT_TRUE(broken([](auto &b) { b.back() = 'x'; }));                     // the last text without its end
    // A catalogue made from no bytes can still be asked, and answers that it has nothing.
    EXPECT_EQ(text::MessageFile(std::span<const std::uint8_t>()).Find("Ren treklang"), nullptr);
}

TEST(Catalogue, DanishIsTheProgramsOwnAndAnUnknownLanguageFallsBackToIt) {
    const InLanguage danish("da");
    // The Danish text is itself the key, so in Danish Tr gives back what it was given.
    EXPECT_STREQ(text::Tr("Ren treklang"), "Ren treklang");
    EXPECT_STREQ(text::Tr("Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts."),
                 "Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts.");
    // No catalogue has this code, so the choice falls to Danish instead of leaving the language as
    // an unknown code.
    text::UseLanguage("tlh");
    EXPECT_EQ(text::LanguageInUse(), "da");
    text::UseLanguage("en");
    EXPECT_EQ(text::LanguageInUse(), "en");
    EXPECT_STREQ(text::Tr("Ren treklang"), "Just triad");
    // A text without an entry comes back in Danish even while English is in use, so a missing
    // translation never shows as an empty text.
    EXPECT_STREQ(text::Tr("en tekst ingen har oversat"), "en tekst ingen har oversat");
    // The key must match letter for letter. TEMERERET and TEMPERERET are both part of it: change
    // either spelling here alone and Tr finds no entry and gives back the Danish.
    EXPECT_STREQ(text::Tr("Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts."),
                 "Here you hear a triad with an EQUAL-TEMPERED fifth and an EQUAL-TEMPERED major third.");
}

TEST(Catalogue, OffersDanishAndEnglishEachByItsOwnNameButNotTheTestCatalogue) {
    std::vector<std::string> names;
    for (const text::LanguageName &language : text::Languages()) {
        names.push_back(language.code + "=" + language.name);
    }
    // Only the first two names are compared, with their order, so a language listed after them
    // does not fail the test.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), (std::vector<std::string>{"da=Dansk", "en=English"}));
    EXPECT_TRUE(text::HasLanguage(text::PseudoLanguageCode));
}

TEST(Catalogue, TheTestCatalogueMarksEveryText) {
    const InLanguage pseudo(text::PseudoLanguageCode);
    // The test catalogue puts brackets round the English text. On a page shown in it, words
    // without brackets are words that did not pass through Tr.
    EXPECT_STREQ(text::Tr("Ren treklang"), "⟦Just triad⟧");
    EXPECT_STREQ(text::Tr("file name", "savtak"), "⟦sawtooth⟧");
}

TEST(Catalogue, ACatalogueAddedWhileRunningIsUsedAndBadBytesAreRefused) {
    const std::span<const std::uint8_t> english = Embedded("en");
    // Three bytes are too few for a catalogue's header. The refusal must also leave no trace: the
    // code stays unknown until whole bytes are added under it.
    EXPECT_FALSE(text::AddCatalogue("xx", {1, 2, 3}));
    EXPECT_FALSE(text::HasLanguage("xx"));
    ASSERT_TRUE(text::AddCatalogue("xx", std::vector<unsigned char>(english.begin(), english.end())));
    EXPECT_TRUE(text::HasLanguage("xx"));
    const InLanguage added("xx");
    EXPECT_EQ(text::LanguageInUse(), "xx");
    EXPECT_STREQ(text::Tr("Firkant"), "Square");
}

TEST(Catalogue, FillPutsEachValueWhereTheTranslationWantsIt) {
    // Places are numbered from 1, so {1} takes the first value in the list. A translation may move
    // or repeat them, as the next two lines do.
    EXPECT_EQ(text::Fill("{1} skal ligge fra {2} til {3}", {"\"volume\"", "0", "127"}), "\"volume\" skal ligge fra 0 til 127");
    EXPECT_EQ(text::Fill("{2} before {1}", {"a", "b"}), "b before a");
    EXPECT_EQ(text::Fill("{1}{1}", {"x"}), "xx");
    // What is not a place for a value stays as it is, a value's own braces too.
    EXPECT_EQ(text::Fill("{3} {} {12 {x}", {"{1}"}), "{3} {} {12 {x}");
    // Values are put in during a single pass and not searched again. The first value is the text
    // "{2}", and it stays so although there is a second value: "{2} og b", not "b og b".
    EXPECT_EQ(text::Fill("{1} og {2}", {"{2}", "b"}), "{2} og b");
}

struct EnvironmentCase {
    // nullptr stands for a variable that is not set, "" for one that is set but empty. The two
    // must lead to the same choice.
    const char *language, *lcAll, *lcMessages, *lang;
    const char *chosen;
};

TEST(LanguageChoice, FollowsTheEnvironmentAsGettextReadsIt) {
    // The locale comes first: LC_ALL, then LC_MESSAGES, then LANG. Only if it is not C or POSIX is
    // the LANGUAGE list read. With LANGUAGE "de:en" and LANG "de_DE.UTF-8", German is not known,
    // so the list's next entry gives "en", where the locale alone would give "da".
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "da"},                     // nothing set: the C locale
        {nullptr, nullptr, nullptr, "C.UTF-8", "da"},
        {"en", nullptr, nullptr, "C.UTF-8", "da"},                      // LANGUAGE is not read in C
        {nullptr, nullptr, nullptr, "POSIX", "da"},
        {nullptr, nullptr, nullptr, "da_DK.UTF-8", "da"},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en_US", "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "da"},               // neither Danish nor English
        {nullptr, nullptr, "en_GB.UTF-8", "da_DK.UTF-8", "en"},         // LC_MESSAGES before LANG
        {nullptr, "da_DK.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", "da"},   // LC_ALL before both
        {nullptr, "", "en_GB.UTF-8", "da_DK.UTF-8", "en"},              // empty is unset
        {"da:en", nullptr, nullptr, "en_GB.UTF-8", "da"},               // LANGUAGE's list first
        {"de:en", nullptr, nullptr, "de_DE.UTF-8", "en"},               // its first known entry
        {"sv_SE:nb", nullptr, nullptr, "en_GB.UTF-8", "en"},            // none known: the locale
        {"qps", nullptr, nullptr, "en_GB.UTF-8", "qps"},                // the test catalogue
        {nullptr, nullptr, nullptr, "en_GB.UTF-8@euro", "en"},
        {nullptr, nullptr, nullptr, "EN_gb", "en"},
    };
    for (const EnvironmentCase &c : cases) {
        // A null pointer must not reach std::string, so an unset variable is traced as "-".
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(text::LanguageFromEnvironment({c.language, c.lcAll, c.lcMessages, c.lang}), c.chosen);
    }
}

TEST(LanguageChoice, TakesTheBrowsersFirstKnownLanguageElseDanish) {
    const std::vector<std::string> Offered = {"da", "en"};
    // The region is dropped before comparing, so "en-US" matches "en". The browser's order
    // decides, not the order of `Offered`; empty entries are passed over and capitals do not
    // matter.
    EXPECT_EQ(text::LanguageFromBrowser({"en-US", "en"}, Offered), "en");
    EXPECT_EQ(text::LanguageFromBrowser({"da-DK", "en"}, Offered), "da");
    EXPECT_EQ(text::LanguageFromBrowser({"de-DE", "en-GB"}, Offered), "en");
    EXPECT_EQ(text::LanguageFromBrowser({"de-DE", "fr"}, Offered), "da");
    EXPECT_EQ(text::LanguageFromBrowser({}, Offered), "da");
    EXPECT_EQ(text::LanguageFromBrowser({"", "EN"}, Offered), "en");
}

TEST(CoreWords, NumbersNotesAndBeatsInEachLanguage) {
    // A function rather than a stored list, so the rows are built anew in whichever language is in
    // use at each call.
    const auto rows = [] { return HarmonicRows(PresetTable(SawtoothPositions), 440); };
    {
        const InLanguage danish("da");
        // The third harmonic of 440 Hz is 1320 Hz, and the nearest equal-tempered note is 1318.5
        // Hz, 2 cents lower. A weight of 33 against 100 gives minus 9.6 dB; an exact third would
        // round to minus 9.5.
        EXPECT_EQ(SpokenRow(rows()[2]), "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB");
        EXPECT_EQ(NearestNote(466.16).written, "b1");
        EXPECT_EQ(NearestNote(110).spoken, "store A");
        // A small negative number that rounds to nothing must lose its minus sign, and the decimal
        // mark follows the language.
        EXPECT_EQ(DecimalText(-0.04, 1), "0,0");
    }
    const InLanguage english("en");
    EXPECT_EQ(DecimalText(-0.04, 1), "0.0");
    EXPECT_EQ(SpokenRow(rows()[2]), "Harmonic 3: 1320 Hz, E 6, plus 2 cents, minus 9.6 dB");
    // The shown row has a true minus sign (U+2212), not the hyphen of the keyboard; the spoken row
    // says the word.
    EXPECT_EQ(ShownRow(rows()[2], {}), "1320 Hz   E6   +2 cents   −9.6 dB");
    EXPECT_EQ(SpokenRow(rows()[0]), "Harmonic 1: 440 Hz, A 4, 0 cents, 0.0 dB"); // no sign on nothing
    EXPECT_EQ(ShownRow(rows()[0], {}), "440 Hz   A4   0 cents   0.0 dB");
    struct Note {
        double hz;
        const char *written, *spoken;
    };
    // The octave number changes at C, not at A: C4 at 261.63 Hz lies below A4, and B4 at 493.88 Hz
    // above it.
    for (const Note &n : {Note{440, "A4", "A 4"}, Note{261.63, "C4", "C 4"}, Note{277.18, "C♯4", "C sharp 4"},
                          Note{466.16, "A♯4", "A sharp 4"}, Note{493.88, "B4", "B 4"}, Note{55, "A1", "A 1"},
                          Note{27.5, "A0", "A 0"}, Note{1760, "A6", "A 6"}}) {
        EXPECT_EQ(NearestNote(n.hz).written, n.written) << n.hz;
        EXPECT_EQ(NearestNote(n.hz).spoken, n.spoken) << n.hz;
    }
    const std::vector<BeatPair> pairs = TriadBeatPairs(PresetTable(SawtoothPositions), ModeTempered, 440);
    ASSERT_FALSE(pairs.empty());
    // The tempered fifth above 440 Hz is 659.26 Hz, and its second harmonic 1318.51 Hz. The root's
    // third harmonic is 1320 Hz, and the difference of 1.49 Hz is the beat.
    EXPECT_EQ(SpokenBeatPair(pairs[0]),
              "fifth, harmonic 2, 1318.5 Hz, and root, harmonic 3, 1320 Hz: beat 1.49 times a second");
    // SoloToggled takes an index from zero, so 2 is harmonic 3 in the words.
    EXPECT_EQ(ListeningText(rows(), SoloToggled({}, 2)), "Only harmonic 3 is heard; the others are muted.");
}

TEST(CoreWords, SuggestedFileNamesFollowTheLanguage) {
    SoundSettings sound;
    sound.table = PresetTable(SawtoothPositions);
    sound.frequency = 440;
    sound.mode = ModePure;
    {
        const InLanguage danish("da");
        // The name is the timbre, the kind of sound and the frequency, joined by hyphens. The
        // sound stays the same when the language changes; only the words differ.
        EXPECT_EQ(SoundFileName(sound), "savtak-ren-treklang-440hz.wav");
        EXPECT_EQ(PictureFileName(sound.table), "savtak-kurve.png");
        EXPECT_EQ(HarmonicsPictureFileName(PresetTable(SquarePositions)), "firkant-deltoner.png");
    }
    const InLanguage english("en");
    EXPECT_EQ(SoundFileName(sound), "sawtooth-just-triad-440hz.wav");
    sound.mode = ModeTone;
    EXPECT_EQ(SoundFileName(sound), "sawtooth-tone-440hz.wav");
    EXPECT_EQ(PictureFileName(PresetTable(TrianglePositions)), "triangle-curve.png");
    EXPECT_EQ(HarmonicsPictureFileName(PresetTable(SquarePositions)), "square-harmonics.png");
}

TEST(CoreWords, ARefusedSetupIsExplainedInTheLanguageInUse) {
    // The problem is kept here and put into words in both languages below. So Said() must choose
    // the language when it is called, not when the setup was read.
    const lesson::ReadOutcome read = lesson::ReadSetup(R"({"format": "noder"})");
    ASSERT_FALSE(read.setup);
    const lesson::ReadOutcome broken = lesson::ReadSetup("{\"format\": ");
    {
        const InLanguage danish("da");
        EXPECT_EQ(read.problem.Said(), "ikke en opsætning: \"format\" skal være \"stemning-setup\"");
        EXPECT_EQ(broken.problem.Said(),
                  "ikke gyldig JSON i linje 1, kolonne 12 (filen slutter, før teksten er færdig, ved: \"{\"format\": \")");
    }
    const InLanguage english("en");
    EXPECT_EQ(read.problem.Said(), "not a setup: \"format\" must be \"stemning-setup\"");
    EXPECT_EQ(broken.problem.Said(),
              "not valid JSON at line 1, column 12 (the file ends before the text is complete; near: \"{\"format\": \")");
}

} // namespace
} // namespace stemning
