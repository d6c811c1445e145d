// "stemning --analyse": recordings of every kind a teacher may have, written here with a known
// recipe by libsndfile, and the program's own sounds, come back as lessons the window opens;
// and what it says when a file holds no tone or cannot be read.
#include "presets.h"
#include "setup_file.h"
#include "support/crafted_wave.h"
#include "support/processes.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>

namespace stemning {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

// Index k holds the sine weight of harmonic k + 1, so harmonics 1, 3 and 6 sound here and the
// places not listed are zero. No harmonic has a weight in both tables, so an analysis that mixes
// sine and cosine shows up where a zero is expected.
const std::array<int, 14> RecipeSine = {40, 0, -30, 0, 0, 15};
// The largest weight of the two tables is the 80 at harmonic 2. Scaling it to 100 gives the factor
// 1.25 that the lesson is compared with. Harmonic 14 has a weight too, so the last place of the
// table is put to use.
const std::array<int, 14> RecipeCosine = {0, 80, 0, -60, 10, 0, 0, 0, 0, 0, 0, 0, 0, 5};

// The recipe at `f` Hz, phases from the first sample, in every channel, written by libsndfile.
void WriteRecipe(const fs::path &path, int format, int rate, int channels, double f, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE leaves only this function; the test that called it goes on and fails at its own
    // checks. With no handle to ask, sf_strerror(nullptr) tells why the opening failed.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> frames;
    for (int i = 0; i < int(seconds * rate); ++i) {
        const double x = 2 * std::numbers::pi * f * i / rate;
        double v = 0;
        for (int k = 0; k < 14; ++k) {
            v += RecipeSine[k] * std::sin((k + 1) * x) + RecipeCosine[k] * std::cos((k + 1) * x);
        }
        for (int c = 0; c < channels; ++c) {
            // The weights' absolute values add up to 240, so v / 250 stays within ±0.96 and the
            // sample within ±0.384. No format here can clip, which would add harmonics that the
            // recipe lacks.
            frames.push_back(float(0.4 * v / 250));
        }
    }
    // sf_writef_float counts frames, not single samples, so the interleaved list's size is divided
    // by the number of channels.
    sf_writef_float(file, frames.data(), sf_count_t(frames.size() / std::size_t(channels)));
    sf_close(file);
}

lesson::Setup ReadLesson(const fs::path &path) {
    const lesson::ReadOutcome read = lesson::ReadSetupFile(path.string());
    // EXPECT rather than ASSERT, since ASSERT cannot stand in a function that returns a value.
    // After a failure the caller gets an empty default lesson to go on with.
    EXPECT_TRUE(read.setup.has_value()) << read.problem.Said();
    return read.setup.value_or(lesson::Setup{});
}

TEST(AnalyseCommand, TurnsARecordingOfAnyUsualKindIntoTheLessonOfItsRecipe) {
    struct Case {
        const char *name;
        // `tolerance` is how far a weight may lie from the scaled recipe: 2 for most kinds, 3 for
        // 8-bit samples and 4 for lossy Vorbis.
        int format, rate, channels, tolerance;
    };
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2},
        {"stereo24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 2},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, 2},
        {"eight.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 3},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 2},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 4},
        {"studio96.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 2, 2},
        {"studio384.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 384000, 1, 2},
    };
    testing::TemporaryFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one lesson path, so each run after the first also has to replace the
        // lesson already there.
        const fs::path recording = folder.Path() / c.name, lesson = folder.Path() / "lesson.stemning";
        // A fundamental between whole numbers shows the two values apart: the lesson's `frequency`
        // is rounded to 196, while its analysis keeps 196.2. Harmonic 14 lies at 2746.8 Hz, below
        // half of even the lowest rate, 11025 Hz.
        WriteRecipe(recording, c.format, c.rate, c.channels, 196.2, 1.5);
        const testing::Outcome run = RunProgram({"--analyse", recording.string(), "--save-setup", lesson.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // The report goes to standard error although the run succeeds. regex_match has to cover
        // the whole text, so a second line, such as a warning, fails the test.
        EXPECT_TRUE(std::regex_match(run.err, std::regex("stemning: " + std::string(c.name) +
                                                         ": fundamental 196\\.2\\d Hz, the 14 harmonics explain 100 %, "
                                                         "from \\d\\.\\d\\d to \\d\\.\\d\\d s\n")))
            << run.err;
        const lesson::Setup setup = ReadLesson(lesson);
        EXPECT_EQ(setup.frequency, 196);
        EXPECT_EQ(setup.title, fs::path(c.name).stem().string());
        ASSERT_TRUE(setup.analysis.has_value());
        EXPECT_NEAR(setup.analysis->fundamentalHz, 196.2, 0.01);
        // `explained` is a share of one, not a percentage: the line that says 100 % goes with a
        // value above 0.99.
        EXPECT_GT(setup.analysis->explained, 0.99);
        EXPECT_GE(setup.analysis->fromSeconds, 0);
        EXPECT_LE(setup.analysis->toSeconds, 1.5);
        // The stretch used may be shorter than the recording, but it lies inside it and lasts at
        // least 0.2 s.
        EXPECT_GE(setup.analysis->toSeconds - setup.analysis->fromSeconds, 0.2);
        for (int k = 0; k < 14; ++k) { // the recipe scaled to a largest weight of 100
            // lround takes halves away from zero: -30 becomes -37.5 and then -38, and 15 becomes
            // 18.75 and then 19. Signs are compared too, so the lesson must carry the phases and
            // not just the strengths.
            EXPECT_NEAR(setup.sine[k], std::lround(RecipeSine[k] * 1.25), c.tolerance) << "sine " << k + 1;
            EXPECT_NEAR(setup.cosine[k], std::lround(RecipeCosine[k] * 1.25), c.tolerance) << "cosine " << k + 1;
        }
    }
}

TEST(AnalyseCommand, GivesBackThePresetThatTheProgramsOwnToneWasMadeOf) {
    testing::TemporaryFolder folder;
    for (const NamedPreset &preset : Presets) {
        SCOPED_TRACE(std::string(preset.name));
        const fs::path wav = folder.Path() / (std::string(preset.name) + ".wav");
        // The analysis below needs this file, so a failed save ends the test here. Volume 127 is
        // the highest the option takes.
        ASSERT_EQ(RunProgram({"--save-wav", wav.string(), "--preset", std::string(preset.name), "--frequency", "262",
                              "--volume", "127"})
                      .status,
                  0);
        const testing::Outcome run = RunProgram({"--analyse", wav.string()}); // the lesson on standard output
        ASSERT_EQ(run.status, 0) << run.err;
        const lesson::ReadOutcome read = lesson::ReadSetup(run.out);
        ASSERT_TRUE(read.setup.has_value()) << run.out;
        EXPECT_EQ(read.setup->frequency, 262);
        // The preset's own table is the answer to find. Its tone is made of sines alone, so each
        // cosine weight must come back near zero.
        const HarmonicTable table = PresetTable(preset.positions);
        for (int k = 0; k < 14; ++k) {
            EXPECT_NEAR(read.setup->sine[k], table.SineCoefficients[k], 2) << "sine " << k + 1;
            EXPECT_NEAR(read.setup->cosine[k], 0, 2) << "cosine " << k + 1;
        }
    }
}

TEST(AnalyseCommand, SaysInOneLineWhyAFileGivesNoLesson) {
    testing::TemporaryFolder folder;
    const fs::path silence = folder.Path() / "stille.wav", text = folder.Path() / "note.wav",
                   fifo = folder.Path() / "fifo.wav";
    {
        // The fields in order are frames, rate, channels, format, sections and seekable; only the
        // middle three matter when writing.
        SF_INFO info{0, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
        SNDFILE *file = sf_open(silence.c_str(), SFM_WRITE, &info);
        const std::vector<short> zeros(44100, 0);
        sf_write_short(file, zeros.data(), sf_count_t(zeros.size()));
        sf_close(file);
    }
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // program runs.
    std::ofstream(text) << "not a sound\n";
    // Nothing ever writes to this FIFO. A plain open for reading would wait for a writer without
    // end, so the program must look at the kind of file first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string line;
    };
    // Status 1 is for a file that gives no lesson, status 2 for options that do not go together.
    // "cannot read" and "cannot analyse" keep a file that won't open as sound apart from one that
    // holds no tone.
    const Case cases[] = {
        {{"--analyse", silence.string()}, 1, "stemning: cannot analyse '" + silence.string() + "': no steady tone\n"},
        {{"--analyse", text.string()}, 1, "stemning: cannot read '" + text.string() + "': the format is not known\n"},
        {{"--analyse", fifo.string()}, 1, "stemning: cannot read '" + fifo.string() + "': it is not a regular file\n"},
        {{"--analyse", (folder.Path() / "none.wav").string()}, 1,
         "stemning: cannot read '" + (folder.Path() / "none.wav").string() + "': No such file or directory\n"},
        {{"--analyse", silence.string(), "--preset", "savtak"}, 2, "stemning: --preset does not go with --analyse; see --help\n"},
        {{"--save-setup", "x.stemning"}, 2, "stemning: --save-setup goes with --analyse FILE; see --help\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const testing::Outcome run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(run.out, "");
    }
}

// The most memory any child run so far held at once, in bytes.
long LargestChildBytes() {
    rusage usage{};
    // RUSAGE_CHILDREN covers children that have ended and been waited for, and ru_maxrss is the
    // largest single one, not a sum. Linux gives it in kilobytes, hence the 1024.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss * 1024;
}

// A note wherever it lies in a long file, and out of range: found at its own pitch and time,
// or refused with the reason; and headers that claim a huge rate, answered in bounded memory.
TEST(AnalyseCommand, FindsANoteLateInAFileTellsTheRangeAndIsBoundedWhateverTheHeaderClaims) {
    testing::TemporaryFolder folder;
    const fs::path late = folder.Path() / "sent.wav", low = folder.Path() / "kontrabas.wav", high = folder.Path() / "fløjte.wav";
    {
        SF_INFO info{0, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
        SNDFILE *file = sf_open(late.c_str(), SFM_WRITE, &info);
        const std::vector<short> minute(60 * 44100, 0);
        // Eleven minutes of silence put the start of the tone at 660 s and its end at 661.5 s, the
        // bounds checked below.
        for (int m = 0; m < 11; ++m) {
            sf_write_short(file, minute.data(), sf_count_t(minute.size()));
        }
        std::vector<short> tone(std::size_t(1.5 * 44100));
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = short(8000 * std::sin(2 * std::numbers::pi * 220 * double(i) / 44100));
        }
        sf_write_short(file, tone.data(), sf_count_t(tone.size()));
        sf_close(file);
    }
    WriteRecipe(low, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 41.2, 1.5);
    WriteRecipe(high, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 2093, 1.5);
    const testing::Outcome found = RunProgram({"--analyse", late.string()});
    ASSERT_EQ(found.status, 0) << found.err;
    const lesson::ReadOutcome read = lesson::ReadSetup(found.out);
    ASSERT_TRUE(read.setup && read.setup->analysis);
    EXPECT_EQ(read.setup->frequency, 220);
    EXPECT_GE(read.setup->analysis->fromSeconds, 660);
    EXPECT_LE(read.setup->analysis->toSeconds, 661.5);

    // 3.2 MB under a header of 20 MHz (80 ms of A4 at that rate), and 512 MB of silence under
    // one of 100 MHz.
    const fs::path twenty = folder.Path() / "20-MHz.wav", hundred = folder.Path() / "100-MHz.wav";
    std::vector<std::int16_t> samples(1'600'000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / 20e6));
    }
    testing::WriteCraftedWave(twenty, 20'000'000, std::uint32_t(2 * samples.size()), samples);
    // The length is given apart from the samples: 1U << 29 is 536,870,912 bytes, with an empty
    // list. In 16-bit mono at 100 MHz that is about 2.7 s.
    testing::WriteCraftedWave(hundred, 100'000'000, 1U << 29, {});
    struct Case {
        fs::path file;
        std::string why;
    };
    const Case cases[] = {
        {low, "the note lies below 55 Hz (its fundamental is 41.20 Hz)"},
        {high, "the note lies above 880 Hz (its fundamental is 2093.00 Hz)"},
        {hundred, "no steady tone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const testing::Outcome run = RunProgram({"--analyse", c.file.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "stemning: cannot analyse '" + c.file.string() + "': " + c.why + "\n");
        EXPECT_EQ(run.out, "");
    }
    const testing::Outcome crafted = RunProgram({"--analyse", twenty.string()});
    ASSERT_EQ(crafted.status, 0) << crafted.err;
    const lesson::ReadOutcome a4 = lesson::ReadSetup(crafted.out);
    ASSERT_TRUE(a4.setup && a4.setup->analysis);
    // 80 ms hold only some 35 periods of 440 Hz, so the pitch is checked to half a hertz, not to a
    // hundredth as for the longer recordings.
    EXPECT_NEAR(a4.setup->analysis->fundamentalHz, 440, 0.5);
    // The limit is 300 MB, below the 512 MB of the silent file, so holding that file whole in
    // memory would fail here. The check comes last so that it covers all the runs above.
    EXPECT_LT(LargestChildBytes(), 300L << 20) << "MB: " << LargestChildBytes() / (1 << 20);
}

} // namespace
} // namespace stemning
