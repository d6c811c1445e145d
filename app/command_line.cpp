#include "analyse_command.h"
#include "command_line.h"

#include "presets.h"
#include "safe_file.h"
#include "setup_file.h"
#include "setup_sound.h"
#include "sample_renderer.h"
#include "sound_export.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace stemning::app {
namespace {

bool standardOutputWritable = true;

constexpr int BadOption = 2;
constexpr int NotSaved = 1;

struct Choice {
    const char *word;
    std::string_view mode;
};
const Choice Sounds[] = {{"tone", ModeTone}, {"ren", ModePure}, {"temp", ModeTempered}};

// A bad option ends the run with one line that says what was wrong and what is allowed.
struct OptionError {
    QString line;
};

void Say(const QString &line) {
    std::fprintf(stderr, "stemning: %s\n", qPrintable(line));
}

std::int64_t WholeNumber(const QCommandLineParser &parser, const QString &name, std::int64_t lowest,
                         std::int64_t highest, std::int64_t fallback) {
    if (!parser.isSet(name)) {
        return fallback;
    }
    const QString text = parser.value(name);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < lowest || value > highest) {
        throw OptionError{QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'")
                              .arg(name)
                              .arg(lowest)
                              .arg(highest)
                              .arg(text)};
    }
    return value;
}

template <typename Entries, typename Word>
auto OneOf(const QCommandLineParser &parser, const QString &name, const Entries &entries, Word word) {
    const QString text = parser.value(name);
    QStringList allowed;
    for (const auto &entry : entries) {
        if (text == word(entry)) {
            return &entry;
        }
        allowed << word(entry);
    }
    throw OptionError{QStringLiteral("--%1 takes %2, not '%3'").arg(name, allowed.join(QStringLiteral(", ")), text)};
}

exporting::SoundSettings SettingsFrom(const QCommandLineParser &parser, const std::optional<lesson::Setup> &setup) {
    // Without options, the window's start state: the pure sine, the tone alone, and the
    // start values of the volume, length and frequency, no vibrato; or the setup's sound.
    exporting::SoundSettings settings;
    settings.table = PresetTable(PureSinePositions);
    settings.mode = ModeTone;
    if (setup) {
        settings = ui::SoundOf(*setup, ModeTone);
    }
    if (parser.isSet(QStringLiteral("sound"))) {
        settings.mode = OneOf(parser, QStringLiteral("sound"), Sounds,
                              [](const Choice &c) { return QString::fromLatin1(c.word); })
                            ->mode;
    }
    if (parser.isSet(QStringLiteral("preset"))) {
        const NamedPreset *preset = OneOf(parser, QStringLiteral("preset"), Presets, [](const NamedPreset &p) {
            return QString::fromLatin1(p.name.data(), static_cast<qsizetype>(p.name.size()));
        });
        settings.table = PresetTable(preset->positions);
    }
    settings.volume = static_cast<std::uint8_t>(WholeNumber(parser, QStringLiteral("volume"), 0, 127, settings.volume));
    settings.durationMs =
        static_cast<std::int32_t>(WholeNumber(parser, QStringLiteral("duration-ms"), 0, 5000, settings.durationMs));
    settings.frequency = static_cast<double>(
        WholeNumber(parser, QStringLiteral("frequency"), 55, 880, static_cast<std::int64_t>(settings.frequency)));
    settings.vibratoOffset = static_cast<std::int32_t>(
        WholeNumber(parser, QStringLiteral("vibrato"), std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), settings.vibratoOffset));
    return settings;
}

// The options that say which sound to save, and where.
const QList<QCommandLineOption> &SoundOptions() {
    static const QList<QCommandLineOption> options = {
        {QStringLiteral("save-wav"), QStringLiteral("Save the sound as a WAVE file at <file>; - is standard output."),
         QStringLiteral("file")},
        {QStringLiteral("setup"),
         QStringLiteral("Take the sound from the setup file <file> (.stemning); the options beside it override it."),
         QStringLiteral("file")},
        {QStringLiteral("sound"), QStringLiteral("tone (the tone alone, the default), ren (just triad) or temp (tempered triad)."),
         QStringLiteral("sound")},
        {QStringLiteral("preset"), QStringLiteral("The timbre: sinus (the default), savtak, firkant or trekant."),
         QStringLiteral("preset")},
        {QStringLiteral("volume"), QStringLiteral("Volume, 0 to 127 (default 60)."), QStringLiteral("n")},
        {QStringLiteral("duration-ms"), QStringLiteral("Length in milliseconds, 0 to 5000 (default 2500)."),
         QStringLiteral("ms")},
        {QStringLiteral("frequency"), QStringLiteral("Frequency in Hz, 55 to 880 (default 440)."), QStringLiteral("hz")},
        {QStringLiteral("vibrato"), QStringLiteral("Add to every voice a partner <n> Hz above it at 440 Hz (default: none)."),
         QStringLiteral("n")},
        {QStringLiteral("analyse"),
         QStringLiteral("Analyse the steadiest stretch of the note in the recording <file> (WAV, FLAC, Ogg) into a\n"
                        "lesson, written to standard output."),
         QStringLiteral("file")},
        {QStringLiteral("save-setup"), QStringLiteral("With --analyse, write the lesson to <file> (.stemning) instead."),
         QStringLiteral("file")},
    };
    return options;
}

void DescribeOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Hear and see how the harmonics shape a tone. Without options the program opens its window;\n"
        "with --save-wav it saves the sound that the window would play as a WAVE file, without one."));
    // "-platform" is one unknown option, not the eight letters p, l, a, t, f, o, r, m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version of our own: Qt's would add --help-all for options that this mode,
    // without a window, does not have, and would not notice a failed write.
    parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show these options.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version.")},
    });
    parser.addOptions(SoundOptions());
}

// Writes `text` to standard output; false, with a line on standard error, when it cannot.
bool WriteToStandardOutput(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(stdout) != 0) {
        Say(QStringLiteral("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

// The value of the last --name (or -name, --name=value) among the raw arguments, as the bytes
// given: the parser's own text would have lost bytes that are not text in the locale's
// encoding, and a file name must be kept exactly. Options that take a value skip it, as the
// parser does.
std::string RawValue(int argc, char *argv[], const QString &name) {
    std::vector<std::string> takesValue;
    for (const QCommandLineOption &option : SoundOptions()) {
        if (!option.valueName().isEmpty()) {
            for (const QString &n : option.names()) {
                takesValue.push_back(n.toStdString());
            }
        }
    }
    std::string value;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            break;
        }
        const std::size_t dashes = argument.rfind("--", 0) == 0 ? 2 : (argument.rfind('-', 0) == 0 ? 1 : 0);
        if (dashes == 0) {
            continue;
        }
        const std::string body = argument.substr(dashes);
        const auto equals = body.find('=');
        const std::string option = body.substr(0, equals);
        if (std::find(takesValue.begin(), takesValue.end(), option) == takesValue.end()) {
            continue;
        }
        const std::string given = equals != std::string::npos ? body.substr(equals + 1) : (i + 1 < argc ? argv[++i] : "");
        if (option == name.toStdString()) {
            value = given;
        }
    }
    return value;
}

// Standard output for "-", so that the sound can go straight to a player; never a terminal,
// where it would be noise.
exporting::SaveResult SaveTo(const std::string &path, std::span<const std::uint8_t> bytes) {
    if (path == "-") {
        if (!standardOutputWritable) {
            return {QStringLiteral("standard output is closed"), {}};
        }
        if (isatty(STDOUT_FILENO)) {
            return {QStringLiteral("standard output is a terminal; send it to a file or a program"), {}};
        }
        return exporting::WriteAll(STDOUT_FILENO, bytes);
    }
    return exporting::SaveFileSafely(path, bytes, {}, exporting::FifoWithoutReader::Wait);
}

// --analyse FILE, alone or with --save-setup OUT: the lesson goes to standard output or to OUT,
// and one line to standard error says what was found.
int Analyse(int argc, char *argv[], const QCommandLineParser &parser) {
    for (const char *sound : {"save-wav", "setup", "sound", "preset", "volume", "duration-ms", "frequency", "vibrato"}) {
        if (parser.isSet(QString::fromLatin1(sound))) {
            Say(QStringLiteral("--%1 does not go with --analyse; see --help").arg(QString::fromLatin1(sound)));
            return BadOption;
        }
    }
    const AnalysedRecording analysed = AnalyseRecordingFile(RawValue(argc, argv, QStringLiteral("analyse")));
    if (!analysed.setup) {
        std::fprintf(stderr, "%s\n", analysed.line.toLocal8Bit().constData());
        return NotSaved;
    }
    const std::string lesson = lesson::WriteSetup(*analysed.setup);
    if (parser.isSet(QStringLiteral("save-setup"))) {
        const std::string path = RawValue(argc, argv, QStringLiteral("save-setup"));
        const exporting::SaveResult result = exporting::SaveFileSafely(
            path, std::span(reinterpret_cast<const std::uint8_t *>(lesson.data()), lesson.size()));
        if (!result.Saved()) {
            std::fprintf(stderr, "stemning: cannot save '%s': %s\n", exporting::PathForMessage(path).c_str(),
                         result.error.toLocal8Bit().constData());
            return NotSaved;
        }
    } else if (!WriteToStandardOutput(QString::fromUtf8(lesson))) {
        return NotSaved;
    }
    std::fprintf(stderr, "%s\n", analysed.line.toLocal8Bit().constData());
    return 0;
}

} // namespace

void NoteStandardOutput() {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) {
        const int placeholder = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (placeholder >= 0 && placeholder != STDOUT_FILENO) {
            dup2(placeholder, STDOUT_FILENO);
            close(placeholder);
        }
    }
    standardOutputWritable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

int RunCommandLine(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stemning"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STEMNING_VERSION));
    QCommandLineParser parser;
    DescribeOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        Say(parser.errorText());
        return BadOption;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        return WriteToStandardOutput(parser.helpText()) ? 0 : NotSaved;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        return WriteToStandardOutput(QStringLiteral("stemning %1\n").arg(QCoreApplication::applicationVersion())) ? 0
                                                                                                        : NotSaved;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Say(QStringLiteral("unexpected argument '%1'; see --help").arg(parser.positionalArguments().first()));
        return BadOption;
    }
    if (parser.isSet(QStringLiteral("analyse"))) {
        return Analyse(argc, argv, parser);
    }
    if (parser.isSet(QStringLiteral("save-setup"))) {
        Say(QStringLiteral("--save-setup goes with --analyse FILE; see --help"));
        return BadOption;
    }
    if (!parser.isSet(QStringLiteral("save-wav"))) {
        Say(QStringLiteral("the sound settings go with --save-wav FILE; see --help"));
        return BadOption;
    }
    std::optional<lesson::Setup> setup;
    if (parser.isSet(QStringLiteral("setup"))) {
        const std::string file = RawValue(argc, argv, QStringLiteral("setup"));
        const lesson::ReadOutcome read = lesson::ReadSetupFile(file);
        if (!read.setup) {
            std::fprintf(stderr, "stemning: cannot open '%s': %s\n", exporting::PathForMessage(file).c_str(),
                         read.problem.English().c_str());
            return NotSaved;
        }
        setup = read.setup;
    }
    exporting::SoundSettings settings;
    try {
        settings = SettingsFrom(parser, setup);
    } catch (const OptionError &error) {
        Say(error.line);
        return BadOption;
    }
    const std::string path = RawValue(argc, argv, QStringLiteral("save-wav"));
    const WaveImage image = exporting::SoundImage(settings);
    const exporting::SaveResult result = SaveTo(path, image);
    if (!result.Saved()) {
        // The path's own bytes, on one line.
        std::fprintf(stderr, "stemning: cannot save '%s': %s\n", exporting::PathForMessage(path).c_str(),
                     result.error.toLocal8Bit().constData());
        return NotSaved;
    }
    return 0;
}

} // namespace stemning::app
