// The setup file, read and written by the same rules wherever the program runs: what is
// written reads back the same, a file written by hand may leave things out, and a bad file is
// refused with what is wrong.
#include "setup_file.h"
#include "system_reason.h"
#include "support/setup_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace stemning {
namespace {

using testing::SetupCases;

TEST(SetupFile, WhatIsWrittenReadsBackTheSame) {
    for (const lesson::Setup &setup : SetupCases()) {
        const lesson::ReadOutcome read = lesson::ReadSetup(lesson::WriteSetup(setup));
        ASSERT_TRUE(read.setup) << read.problem.Said();
        EXPECT_EQ(*read.setup, setup) << lesson::WriteSetup(setup);
    }
}

TEST(SetupFile, AHandWrittenFileMayLeaveOutAllButTheWeightsAndAddKeysOfItsOwn) {
    const lesson::ReadOutcome read = lesson::ReadSetup(R"({"format": "stemning-setup", "version": 1,
        "sine": [100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50],
        "from_a_later_version": {"colour": "blue"}})");
    ASSERT_TRUE(read.setup) << read.problem.Said();
    lesson::Setup expected;
    expected.cosine[13] = 50;
    EXPECT_EQ(*read.setup, expected);
}

TEST(SetupFile, BadFilesAreRefusedWithWhatIsWrong) {
    const std::string weights = R"("sine": [100,0,0,0,0,0,0,0,0,0,0,0,0,0], "cosine": [0,0,0,0,0,0,0,0,0,0,0,0,0,0])";
    auto file = [&](const std::string &rest) { return R"({"format": "stemning-setup", "version": 1, )" + weights + rest + "}"; };
    struct Case {
        std::string json;
        const char *danish;
    };
    const Case cases[] = {
        {"{\n  \"format\": \"stemning-setup\",\n  \"version\": 1,,\n}", "ikke gyldig JSON i linje 3, kolonne 17"},
        {"[1, 2]", "ikke en opsætning: \"format\" skal være \"stemning-setup\""},
        {R"({"format": "stemning-setup", "version": 1e999})", "ikke gyldig JSON i linje 1"}, // beyond any number
        {R"({"format": "noget andet", "version": 1})", "ikke en opsætning"},
        {R"({"format": "stemning-setup", "version": 2, "sine": []})",
         "filen har version 2 og er skrevet af en nyere udgave af programmet; denne udgave kan åbne version 1"},
        {R"({"format": "stemning-setup", "version": "1"})", "\"version\" skal være et heltal"},
        {file(R"(, "volume": 128)"), "\"volume\" skal ligge fra 0 til 127, ikke 128"},
        {file(R"(, "frequency": 54)"), "\"frequency\" skal ligge fra 55 til 880, ikke 54"},
        {file(R"(, "frequency": 440.5)"), "\"frequency\" skal være et heltal"},
        {file(R"(, "duration_ms": 2520)"), "\"duration_ms\" skal gå op i 50"},
        {file(R"(, "vibrato": "ja")"), "\"vibrato\" skal være true eller false"},
        {file(R"(, "vibrato_text": 3)"), "\"vibrato_text\" skal være en tekst"},
        {R"({"format": "stemning-setup", "version": 1, "sine": [100, 0, 0], "cosine": []})",
         "\"sine\" mangler vægt nr. 4 af 14"},
        {R"({"format": "stemning-setup", "version": 1, "sine": [100,0,0,0,0,0,0,0,0,0,0,0,0,0]})",
         "\"cosine\" mangler: 14 vægte"},
        {R"({"format": "stemning-setup", "version": 1, "sine": [100,0,0,0,0,0,0,0,0,0,0,0,0,101], "cosine": []})",
         "\"sine[13]\" skal ligge fra -100 til 100, ikke 101"},
        {std::string(lesson::LargestSetupFile + 1, ' '), "filen er større end 1 MiB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.substr(0, 120));
        const lesson::ReadOutcome read = lesson::ReadSetup(c.json);
        ASSERT_FALSE(read.setup);
        EXPECT_EQ(read.problem.Said().rfind(c.danish, 0), 0u) << read.problem.Said();
        EXPECT_FALSE(read.problem.Said().empty());
    }
}

// A broken file is explained in Danish, with a short quote of the file around the fault: never
// the JSON reader's English, and never the file whole, however long the broken part.
TEST(SetupFile, ASyntaxErrorIsToldInDanishWithABoundedQuote) {
    const std::string longText(500'000, 'a');
    struct Case {
        std::string json;
        const char *danish; // the whole reason
    };
    const Case cases[] = {
        {"", "ikke gyldig JSON i linje 1, kolonne 1 (filen slutter, før teksten er færdig)"},
        {R"({"title": "abc)", "ikke gyldig JSON i linje 1, kolonne 15 (en tekst mangler sit afsluttende anførselstegn, "
                               "ved: \"{\"title\": \"abc\")"},
        {"{\"a\": tru}", "ikke gyldig JSON i linje 1, kolonne 11 (et ugyldigt ord: uden anførselstegn er kun tal, true, "
                         "false og null tilladt, ved: \"{\"a\": tru}\")"},
        {"{\"a\": 1,}", "ikke gyldig JSON i linje 1, kolonne 10 (et navn i anførselstegn var ventet, ved: \"{\"a\": 1,}\")"},
        {"{\"a\": \"x\ny\"}", "ikke gyldig JSON i linje 2, kolonne 1 (et styretegn i en tekst skal skrives som \\u-kode, "
                              "ved: \"{\"a\": \"x\\ny\"}\")"},
        {"{\"a\": \"\xff\"}", "ikke gyldig JSON i linje 1, kolonne 9 (en tekst er ikke gyldig UTF-8, ved: \"{\"a\": \"\\xff\"}\")"},
        // What was expected, where the reader met something else ("unexpected string literal").
        {R"({"a" "b"})", "ikke gyldig JSON i linje 1, kolonne 9 (et kolon var ventet, ved: \"{\"a\" \"b\"}\")"},
        {R"({"a": 1 "b": 2})", "ikke gyldig JSON i linje 1, kolonne 12 (et komma eller } var ventet, ved: \"{\"a\": 1 \"b\": 2}\")"},
        {"[1 2]", "ikke gyldig JSON i linje 1, kolonne 5 (et komma eller ] var ventet, ved: \"[1 2]\")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const lesson::ReadOutcome read = lesson::ReadSetup(c.json);
        ASSERT_FALSE(read.setup);
        EXPECT_EQ(read.problem.Said(), c.danish);
        EXPECT_EQ(read.problem.Said().find("last read"), std::string::npos) << read.problem.Said();
    }
    // An unterminated string of half a MiB, and a number of as many digits.
    for (const std::string &json : {R"({"format": "stemning-setup", "title": ")" + longText,
                                    R"({"format": "stemning-setup", "version": 1)" + std::string(500'000, '0') + "e9999}"}) {
        const lesson::ReadOutcome read = lesson::ReadSetup(json);
        ASSERT_FALSE(read.setup);
        EXPECT_LT(read.problem.Said().size(), 300u) << read.problem.Said().substr(0, 300);
        EXPECT_LT(read.problem.Said().size(), 300u) << read.problem.Said().substr(0, 300);
        EXPECT_EQ(read.problem.Said().find("syntax"), std::string::npos) << read.problem.Said();
    }
}

// The window's field holds 32767 characters; a longer vibrato text would play one way in the
// window and another on the command line, so it is refused.
TEST(SetupFile, AVibratoTextLongerThanTheFieldIsRefused) {
    const std::string weights = R"("sine": [100,0,0,0,0,0,0,0,0,0,0,0,0,0], "cosine": [0,0,0,0,0,0,0,0,0,0,0,0,0,0])";
    auto file = [&](const std::string &text) {
        return R"({"format": "stemning-setup", "version": 1, )" + weights + R"(, "vibrato_text": ")" + text + "\"}";
    };
    const std::string fits = "5" + std::string(lesson::LongestVibratoText - 1, ' ');
    ASSERT_TRUE(lesson::ReadSetup(file(fits)).setup);
    // 'æ' is one character in two bytes, '𝄞' two characters (a surrogate pair) in four.
    std::string wide;
    for (int i = 0; i < lesson::LongestVibratoText / 2; ++i) {
        wide += "æ";
    }
    ASSERT_TRUE(lesson::ReadSetup(file(wide)).setup) << "16383 characters in 32766 bytes fit";
    std::string clefs;
    for (int i = 0; i < lesson::LongestVibratoText / 2 + 1; ++i) {
        clefs += "𝄞";
    }
    for (const std::string &text : {fits + " ", clefs}) {
        const lesson::ReadOutcome read = lesson::ReadSetup(file(text));
        ASSERT_FALSE(read.setup);
        EXPECT_EQ(read.problem.Said(), "\"vibrato_text\" må højst have 32767 tegn, ikke 32768");
    }
}

// The sound server's, the recorder's and the file system's reasons, as the window says them.
TEST(SystemReasons, TheSoundAndRecordingReasonsAreSaidInDanish) {
    const struct {
        std::string english;
        const char *danish;
    } cases[] = {
        {"sound server: Connection refused", "lydserveren: forbindelsen blev afvist"},
        {"recording: No such entity", "optagelsen: ingen lydindgang eller -udgang af det navn"},
        {"recording: the sound server sends nothing", "optagelsen: lydserveren sender ingenting"},
        {"sound server: no answer", "lydserveren: intet svar"},
        {std::strerror(EACCES), "Tilladelse nægtet"}, // the system's own words, whichever its C library
        {std::string("recording: ") + std::strerror(ENAMETOOLONG), "optagelsen: Filnavnet er for langt"},
        {"it is a folder", "det er en mappe"},
        {"Format not recognised.", "formatet kendes ikke"},
        {"sound server: something new", "lydserveren: something new"}, // an unknown part stays
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lesson::DanishReasonText(c.english), c.danish);
    }
    EXPECT_EQ(lesson::DanishReason(ENAMETOOLONG), "Filnavnet er for langt");
}

} // namespace
} // namespace stemning
