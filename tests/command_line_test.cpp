// The program's command line: saving a sound as a WAVE file without a display, read back by
// readers we did not write, and its errors.
#include "presets.h"
#include "render_and_play.h"
#include "support/display.h"
#include "support/processes.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace stemning {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::ReadBytes;
using testing::ReadFile;
using testing::Outcome;
using testing::RunProgram;

// Counts newline characters, so empty text has no lines and a last line without its newline is not
// counted.
int Lines(const std::string &text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, SavesTheSoundTheWindowWouldPlay) {
    testing::TemporaryFolder folder;
    const HarmonicTable sine = PresetTable(PureSinePositions);
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const HarmonicTable square = PresetTable(SquarePositions);
    const HarmonicTable triangle = PresetTable(TrianglePositions);
    struct Case {
        std::vector<std::string> options;
        // The whole file that is expected, header included. BuildWaveImage takes milliseconds,
        // volume and hertz in that order, then the timbre, the kind of sound and the vibrato.
        WaveImage expected;
    };
    // An option left out keeps the start state's value: 2500 ms, volume 60, 440 Hz, a pure sine as
    // a single tone, no vibrato. The cases reach both ends of the volume, duration and frequency
    // ranges, and write options both as "--name value" and as "--name=value", the form used for
    // the negative vibrato.
    const Case cases[] = {
        {{}, BuildWaveImage(2500, 60, 440, Voicing{sine, ModeTone})}, // the window's start state
        {{"--preset", "savtak", "--sound", "ren"}, BuildWaveImage(2500, 60, 440, Voicing{sawtooth, ModePure})},
        {{"--preset", "firkant", "--sound", "temp", "--volume", "127", "--duration-ms", "5000", "--frequency", "880",
          "--vibrato", "3"},
         BuildWaveImage(5000, 127, 880, Voicing{square, ModeTempered, 3})},
        {{"--preset=trekant", "--volume=0", "--duration-ms=50", "--frequency=55", "--vibrato=-440"},
         BuildWaveImage(50, 0, 55, Voicing{triangle, ModeTone, -440})},
        {{"--duration-ms", "0"}, BuildWaveImage(0, 60, 440, Voicing{sine, ModeTone})},
        {{"--preset", "sinus", "--sound", "tone", "--vibrato", "4"}, BuildWaveImage(2500, 60, 440, Voicing{sine, ModeTone, 4})},
    };
    int number = 0;
    for (const Case &c : cases) {
        // Each case has a file of its own, so no run can pass on what an earlier one wrote.
        const fs::path file = folder.Path() / ("sound-" + std::to_string(number++) + ".wav");
        std::vector<std::string> arguments = {"--save-wav", file.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = RunProgram(arguments);
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(run.status, 0) << run.err;
        // A save that succeeds says nothing, so a script sees words only when something is wrong.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadBytes(file), c.expected);
    }
}

TEST(CommandLine, ReadersWeDidNotWriteAgreeOnTheFile) {
    testing::TemporaryFolder folder;
    // 2500 ms at 11025 Hz would be 27562.5 samples, so the rounding matters; SampleCount settles
    // it, and both readers must find that number. With 0 ms the file must still have a header they
    // accept.
    for (const char *duration : {"2500", "50", "0"}) {
        SCOPED_TRACE(duration);
        const fs::path file = folder.Path() / (std::string("lyd-") + duration + ".wav");
        ASSERT_EQ(RunProgram({"--save-wav", file.string(), "--sound", "temp", "--duration-ms", duration}).status, 0);
        const std::string frames = std::to_string(SampleCount(std::stoi(duration)));
        // The path goes through a shell, hence the single quotes. Python gives the sample width in
        // bytes, so it is multiplied by 8 to compare with the bits that soxi tells.
        const std::string python = testing::CommandOutput(
            "python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
            "print(w.getframerate(), w.getnchannels(), 8 * w.getsampwidth(), w.getnframes())\" '" +
            file.string() + "'");
        EXPECT_EQ(python, "11025 1 8 " + frames + "\n");
        // Each soxi call prints one value on a line: rate, channels, bits and number of samples,
        // the same four in the same order as from Python.
        const std::string sox = testing::CommandOutput("soxi -r '" + file.string() + "'; soxi -c '" + file.string() +
                                                       "'; soxi -b '" + file.string() + "'; soxi -s '" + file.string() + "'");
        EXPECT_EQ(sox, "11025\n1\n8\n" + frames + "\n");
    }
}

TEST(CommandLine, BadOptionsGetOneLineAndStatus2) {
    testing::TemporaryFolder folder;
    const std::string file = (folder.Path() / "x.wav").string();
    struct Case {
        std::vector<std::string> arguments;
        // `says` is only a part of the message; the checks below see to its beginning and its
        // length.
        const char *says;
    };
    // The numbers lie just outside their ranges, such as 128 for a volume of at most 127.
    // 2147483648 is one more than an int can hold, so it must be refused and not wrap round to a
    // negative vibrato.
    const Case cases[] = {
        {{"--save-wav", file, "--loudness", "3"}, "Unknown option 'loudness'"},
        {{"--save-wav", file, "--volume", "128"}, "--volume takes a whole number from 0 to 127, not '128'"},
        {{"--save-wav", file, "--volume", "-1"}, "--volume takes a whole number from 0 to 127"},
        {{"--save-wav", file, "--volume", "loud"}, "--volume takes a whole number from 0 to 127, not 'loud'"},
        {{"--save-wav", file, "--duration-ms", "5001"}, "--duration-ms takes a whole number from 0 to 5000"},
        {{"--save-wav", file, "--frequency", "54"}, "--frequency takes a whole number from 55 to 880"},
        {{"--save-wav", file, "--frequency", "881"}, "--frequency takes a whole number from 55 to 880"},
        {{"--save-wav", file, "--frequency", "440.5"}, "--frequency takes a whole number from 55 to 880"},
        {{"--save-wav", file, "--vibrato", "2147483648"}, "--vibrato takes a whole number from -2147483648 to 2147483647"},
        {{"--save-wav", file, "--sound", "dur"}, "--sound takes tone, ren, temp, not 'dur'"},
        {{"--save-wav", file, "--preset", "sav"}, "--preset takes sinus, savtak, firkant, trekant, not 'sav'"},
        {{"--save-wav", file, "--volume"}, "Missing value after '--volume'"},
        {{"--volume", "30"}, "--save-wav FILE"},
        {{"--save-wav", file, "extra"}, "unexpected argument 'extra'"},
        // Qt's own options mean nothing without a window; each is named as one option.
        {{"--help-all"}, "Unknown option 'help-all'"},
        {{"-platform", "offscreen"}, "Unknown option 'platform'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the line begins with the program's name.
        EXPECT_EQ(run.err.rfind("stemning: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // --save-wav comes first in most of these, yet nothing may appear in the folder: the
        // options must be checked to the end before the file is created.
        EXPECT_TRUE(fs::is_empty(folder.Path()));
    }
}

TEST(CommandLine, AFailedSaveNamesThePathAndTheReasonAndLeavesNothing) {
    testing::TemporaryFolder folder;
    // The folder in the middle of the path does not exist, and the program must not create it.
    const fs::path missing = folder.Path() / "findes-ikke" / "lyd.wav";
    Outcome run = RunProgram({"--save-wav", missing.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "stemning: cannot save '" + missing.string() + "': No such file or directory\n");
    EXPECT_TRUE(fs::is_empty(folder.Path()));

    // A folder the user may not write to. Root may write anywhere, so as root the program
    // runs as the unprivileged user "nobody".
    const fs::path locked = folder.Path() / "skrivebeskyttet";
    fs::create_directory(locked);
    // Read and enter for all, but write for nobody, not even the owner: an ordinary user can reach
    // the folder and yet not create a file in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The outer folder must be open to others as well. Otherwise "nobody" would be stopped there,
    // and the run would fail with the same words for another reason.
    fs::permissions(folder.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // The list is put before the program's own command line. --clear-groups matters because root's
    // extra groups would otherwise stay with the process. An ordinary user needs no such prefix
    // and gets an empty list.
    const std::vector<std::string> asUser =
        geteuid() == 0 ? std::vector<std::string>{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"}
                       : std::vector<std::string>{};
    const fs::path target = locked / "lyd.wav";
    run = RunProgram({"--save-wav", target.string()}, asUser);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("cannot save '" + target.string() + "': "), std::string::npos) << run.err;
    // The first letter is left out so that the words match with a capital or without.
    EXPECT_NE(run.err.find("ermission denied"), std::string::npos) << run.err;
    // This looks for any entry, so a half-written file under another name would be found too.
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST(CommandLine, AnExistingFileIsReplacedAsCpWould) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.Path() / "lyd.wav";
    std::ofstream(file) << "an older, longer file that is not a sound at all";
    ASSERT_EQ(RunProgram({"--save-wav", file.string(), "--duration-ms", "50"}).status, 0);
    const HarmonicTable sine = PresetTable(PureSinePositions);
    // The whole file is compared, so any of the old text left behind, before or after the sound,
    // fails the test.
    EXPECT_EQ(ReadBytes(file), BuildWaveImage(50, 60, 440, Voicing{sine, ModeTone}));
}

TEST(CommandLine, RendersASetupFileWithTheOptionsBesideItOverridingIt) {
    testing::TemporaryFolder folder;
    const fs::path lessonFile = folder.Path() / "lektion.stemning";
    // The sine weights are those of the square preset; the cosine weight of 20 at harmonic 14 is
    // the lesson's own. The vibrato is a switch and a text, and the text "3" must become the
    // number 3.
    std::ofstream(lessonFile) << R"({"format": "stemning-setup", "version": 1, "title": "Firkant",
        "sine": [100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9, 0, 8, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20],
        "volume": 90, "duration_ms": 300, "frequency": 330, "vibrato": true, "vibrato_text": "3"})";
    // The expected table is built from the preset, not read from the file. Index 13 is harmonic
    // 14. DeriveAmplitudes has to run after the weight is changed, so that the amplitudes follow
    // the weights.
    HarmonicTable table = PresetTable(SquarePositions);
    table.CosineCoefficients[13] = 20;
    DeriveAmplitudes(table);
    struct Case {
        std::vector<std::string> options;
        std::vector<std::uint8_t> expected;
    };
    // An option replaces its own value and leaves the rest of the lesson alone. In the last case
    // --preset replaces the whole table, the cosine weight too, and --vibrato 0 turns the lesson's
    // vibrato off, while 300 ms and 330 Hz still come from the file.
    const Case cases[] = {
        {{}, BuildWaveImage(300, 90, 330, Voicing{table, ModeTone, 3})},
        {{"--sound", "ren", "--frequency", "220"}, BuildWaveImage(300, 90, 220, Voicing{table, ModePure, 3})},
        {{"--preset", "savtak", "--vibrato", "0", "--volume", "10"},
         BuildWaveImage(300, 10, 330, Voicing{PresetTable(SawtoothPositions), ModeTone, 0})},
    };
    for (const Case &c : cases) {
        const fs::path out = folder.Path() / "lyd.wav";
        std::vector<std::string> arguments = {"--save-wav", out.string(), "--setup", lessonFile.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = RunProgram(arguments);
        // The cases share one output file. Stopping at a failed run keeps the sound of the case
        // before from being compared as if it were new.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadBytes(out), c.expected);
    }
    // A bad setup: one line, status 1, nothing written.
    std::ofstream(lessonFile) << R"({"format": "stemning-setup", "version": 1, "sine": [100], "cosine": []})";
    // A new name, since lyd.wav is still there from the runs above and could not show that nothing
    // was written. The message counts weights from 1, so a list holding one lacks number 2.
    const fs::path out = folder.Path() / "ikke.wav";
    const Outcome bad = RunProgram({"--save-wav", out.string(), "--setup", lessonFile.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "stemning: cannot open '" + lessonFile.string() + "': \"sine\" lacks weight 2 of 14\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST(CommandLine, AnswersHelpAndVersion) {
    const Outcome help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // The name of the value belongs to the text searched for, so translating or renaming it in the
    // help fails here as well.
    for (const char *option : {"--save-wav <file>", "--sound <sound>", "--preset <preset>", "--volume <n>",
                               "--duration-ms <ms>", "--frequency <hz>", "--vibrato <n>", "--setup <file>", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " not in\n" << help.out;
    }
    const Outcome version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // The line must be the whole output: the name, then a version of two or three numbers, such as
    // 1.2 or 1.2.3, and one newline.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("stemning [0-9]+\\.[0-9]+(\\.[0-9]+)?\n"))) << version.out;
}

// The command line speaks the system's language as the programs beside it in the terminal do:
// the program's own Danish under a Danish locale and in C, English under an English one.
TEST(CommandLine, SpeaksTheSystemsLanguage) {
    testing::TemporaryFolder folder;
    struct Case {
        const char *locale;
        // The message for an unreadable lesson is kept in two halves, `noFile` and `reason`,
        // because the path, known only while the test runs, stands between them.
        const char *help, *option, *badValue, *noFile, *reason;
    };
    // C, Danish and German all give Danish, since German has no catalogue; only the English locale
    // gives English. The system's own reason for a missing file is translated along with the rest,
    // so no line mixes two languages.
    const Case cases[] = {
        {"C.UTF-8", "  --preset <klang>    Klangen: sinus (standard), savtak, firkant eller trekant.",
         "stemning: Ukendt valgmulighed 'bogus'.\n", "stemning: --volume tager et heltal fra 0 til 127, ikke '500'\n",
         "stemning: kan ikke åbne '", "': filen kan ikke læses (Filen eller mappen findes ikke)\n"},
        {"da_DK.UTF-8", "Hør og se, hvordan deltonerne former en tone.", "stemning: Ukendt valgmulighed 'bogus'.\n",
         "stemning: --volume tager et heltal fra 0 til 127, ikke '500'\n", "stemning: kan ikke åbne '",
         "': filen kan ikke læses (Filen eller mappen findes ikke)\n"},
        {"de_DE.UTF-8", "  -h, --help          Vis disse valgmuligheder.", "stemning: Ukendt valgmulighed 'bogus'.\n",
         "stemning: --volume tager et heltal fra 0 til 127, ikke '500'\n", "stemning: kan ikke åbne '",
         "': filen kan ikke læses (Filen eller mappen findes ikke)\n"},
        {"en_GB.UTF-8", "  --preset <preset>    The timbre: sinus (the default), savtak, firkant or",
         "stemning: Unknown option 'bogus'.\n", "stemning: --volume takes a whole number from 0 to 127, not '500'\n",
         "stemning: cannot open '", "': cannot read the file (No such file or directory)\n"},
    };
    // This lesson is never created, so each run that names it must fail at reading.
    const std::string missing = (folder.Path() / "ingen.stemning").string();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // The fourth argument sets the locale of this run alone; the two left empty before it
        // include the prefix used elsewhere to run as another user.
        const Outcome help = RunProgram({"--help"}, {}, {}, c.locale);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(c.help), std::string::npos) << help.out;
        // The whole of standard error is compared, so a warning about the locale would fail the
        // test as well as a wrong translation.
        EXPECT_EQ(RunProgram({"--bogus"}, {}, {}, c.locale).err, c.option);
        EXPECT_EQ(RunProgram({"--save-wav", (folder.Path() / "x.wav").string(), "--volume", "500"}, {}, {}, c.locale).err,
                  c.badValue);
        const Outcome unread = RunProgram({"--save-wav", (folder.Path() / "x.wav").string(), "--setup", missing}, {}, {}, c.locale);
        EXPECT_EQ(unread.err, c.noFile + missing + c.reason);
    }
    // None of the twelve failed runs above may leave a file, in any of the languages.
    EXPECT_TRUE(testing::FolderEntries(folder.Path()).empty());
}

} // namespace
} // namespace stemning
