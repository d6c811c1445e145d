// The setup file, read and written by the same rules wherever the program runs: what is
// written reads back the same, a file written by hand may leave things out, and a bad file is
// refused with what is wrong.
#include "setup_file.h"
#include "support/setup_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace stemning {
namespace {

using testing::SetupCases;

TEST(SetupFile, WhatIsWrittenReadsBackTheSame) {
    for (const lesson::Setup &setup : SetupCases()) {
        // Writing and reading are checked only against each other here, so a change made alike to
        // both, such as a renamed key, would still pass.
        const lesson::ReadOutcome read = lesson::ReadSetup(lesson::WriteSetup(setup));
        // The assertion has to come before the dereference below, as a refused file leaves no
        // setup to compare.
        ASSERT_TRUE(read.setup) << read.problem.English();
        EXPECT_EQ(*read.setup, setup) << lesson::WriteSetup(setup);
    }
}

TEST(SetupFile, AHandWrittenFileMayLeaveOutAllButTheWeightsAndAddKeysOfItsOwn) {
    // Both weight lists are given in full, 14 numbers each; the unknown key holds a nested object,
    // which must be skipped whole.
    const lesson::ReadOutcome read = lesson::ReadSetup(R"({"format": "stemning-setup", "version": 1,
        "sine": [100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50],
        "from_a_later_version": {"colour": "blue"}})");
    ASSERT_TRUE(read.setup) << read.problem.English();
    // A key left out must read as a default-constructed Setup has it, so changing a default
    // changes what short files mean. The sine list in the file has to match that default too,
    // since only the last cosine weight is set here.
    lesson::Setup expected;
    expected.cosine[13] = 50;
    EXPECT_EQ(*read.setup, expected);
}

TEST(SetupFile, BadFilesAreRefusedWithWhatIsWrong) {
    const std::string weights = R"("sine": [100,0,0,0,0,0,0,0,0,0,0,0,0,0], "cosine": [0,0,0,0,0,0,0,0,0,0,0,0,0,0])";
    // The rest follows the cosine list directly, so it must begin with its own comma. As all
    // before it is valid, the added key is the only fault.
    auto file = [&](const std::string &rest) { return R"({"format": "stemning-setup", "version": 1, )" + weights + rest + "}"; };
    struct Case {
        std::string json;
        const char *danish;
    };
    // Some cases hold two faults and fix which is told: version 2 with an empty sine list is
    // refused for its version, and sine[13] = 101 is named before the empty cosine list.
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
        // The oversized case is over a mebibyte of spaces, so the trace is cut short.
        SCOPED_TRACE(c.json.substr(0, 120));
        const lesson::ReadOutcome read = lesson::ReadSetup(c.json);
        ASSERT_FALSE(read.setup);
        // Searching back from position 0 can match only at the start, so the Danish text is a
        // required beginning and details after it may vary.
        EXPECT_EQ(read.problem.Danish().rfind(c.danish, 0), 0u) << read.problem.Danish();
        EXPECT_FALSE(read.problem.English().empty());
    }
}

} // namespace
} // namespace stemning
