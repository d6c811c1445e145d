#include "analyse_command.h"
#include "command_line.h"

#include "catalogue.h"
#include "language_choice.h"
#include "qt_language.h"
#include "presets.h"
#include "safe_file.h"
#include "setup_file.h"
#include "setup_sound.h"
#include "sample_renderer.h"
#include "sound_export.h"
#include "tr.h"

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

using ui::Tr;

// Kept from the start of the run, because a closed standard output looks open once
// NoteStandardOutput has put /dev/null in its place.
bool standardOutputWritable = true;

// Exit statuses: 2 when the command line itself is refused, 1 when reading, analysing or writing
// fails.
constexpr int BadOption = 2;
constexpr int NotSaved = 1;

struct Choice {
    const char *word;
    std::string_view mode;
};
// The error message for a bad --sound lists the words in this order.
const Choice Sounds[] = {{"tone", ModeTone}, {"ren", ModePure}, {"temp", ModeTempered}};

// A bad option ends the run with one line that says what was wrong and what is allowed.
struct OptionError {
    QString line;
};

// Adds the program's name and the line end. The lines from AnalyseRecordingFile already begin with
// the name, so they are printed without this function.
void Say(const QString &line) {
    std::fprintf(stderr, "stemning: %s\n", qPrintable(line));
}

// A line about a file, with its path as the file system's own bytes: `pattern` holds {1} for
// the path and {2} for why.
void SayAboutPath(const char *pattern, const std::string &path, const std::string &why) {
    std::fprintf(stderr, "stemning: %s\n", text::Fill(pattern, {exporting::PathForMessage(path), why}).c_str());
}

void SayCannotSave(const std::string &path, const exporting::SaveResult &result) {
    SayAboutPath(text::Tr("kan ikke gemme '{1}': {2}"), path, result.Said().toStdString());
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
        throw OptionError{Tr("--%1 tager et heltal fra %2 til %3, ikke '%4'")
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
    throw OptionError{Tr("--%1 tager %2, ikke '%3'").arg(name, allowed.join(QStringLiteral(", ")), text)};
}

// Throws OptionError at the first bad value. Each number falls back on what `settings` already
// holds, so an option left out keeps the value from the setup or the start state.
exporting::SoundSettings SettingsFrom(const QCommandLineParser &parser, const std::optional<lesson::Setup> &setup) {
    // Without options, the window's start state: the pure sine, the tone alone, and the
    // start values of the volume, length and frequency, no vibrato; or the setup's sound.
    exporting::SoundSettings settings;
    settings.table = PresetTable(PureSinePositions);
    settings.mode = ModeTone;
    // The setup replaces everything set above, so it has to come before the options, which it
    // would otherwise overwrite.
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
            // The length goes along with the pointer, so the name need not end in a zero byte.
            return QString::fromLatin1(p.name.data(), static_cast<qsizetype>(p.name.size()));
        });
        settings.table = PresetTable(preset->positions);
    }
    settings.volume = static_cast<std::uint8_t>(WholeNumber(parser, QStringLiteral("volume"), 0, 127, settings.volume));
    settings.durationMs =
        static_cast<std::int32_t>(WholeNumber(parser, QStringLiteral("duration-ms"), 0, 5000, settings.durationMs));
    settings.frequency = static_cast<double>(
        WholeNumber(parser, QStringLiteral("frequency"), 55, 880, static_cast<std::int64_t>(settings.frequency)));
    // Any number that fits the field is allowed, negative ones too, so the cast cannot change it.
    settings.vibratoOffset = static_cast<std::int32_t>(
        WholeNumber(parser, QStringLiteral("vibrato"), std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), settings.vibratoOffset));
    return settings;
}

// The options that say which sound to save, and where.
const QList<QCommandLineOption> &SoundOptions() {
    static const QList<QCommandLineOption> options = {
        {QStringLiteral("save-wav"), Tr("Gem lyden som WAVE-fil i <fil>; - er standardoutput."),
         Tr("fil")},
        {QStringLiteral("setup"),
         Tr("Tag lyden fra opsætningsfilen <fil> (.stemning); de andre valgmuligheder går forud for den."),
         Tr("fil")},
        {QStringLiteral("sound"), Tr("tone (tonen alene, standard), ren (ren treklang) eller temp (tempereret treklang)."),
         Tr("lyd")},
        {QStringLiteral("preset"), Tr("Klangen: sinus (standard), savtak, firkant eller trekant."),
         Tr("klang")},
        {QStringLiteral("volume"), Tr("Volumen, 0 til 127 (standard 60)."), QStringLiteral("n")},
        {QStringLiteral("duration-ms"), Tr("Længde i millisekunder, 0 til 5000 (standard 2500)."),
         QStringLiteral("ms")},
        {QStringLiteral("frequency"), Tr("Frekvens i Hz, 55 til 880 (standard 440)."), QStringLiteral("hz")},
        {QStringLiteral("vibrato"), Tr("Læg til hver stemme en partner <n> Hz over den ved 440 Hz (standard: ingen)."),
         QStringLiteral("n")},
        {QStringLiteral("analyse"),
         Tr("Analysér den roligste del af tonen i optagelsen <fil> (WAV, FLAC, Ogg) til en lektion, skrevet "
            "til standardoutput."),
         Tr("fil")},
        {QStringLiteral("save-setup"), Tr("Skriv med --analyse lektionen til <fil> (.stemning) i stedet."),
         Tr("fil")},
    };
    return options;
}

void DescribeOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        Tr("Hør og se, hvordan deltonerne former en tone. Uden valgmuligheder åbner programmet sit vindue;\n"
           "med --save-wav gemmer det lyden, som vinduet ville spille den, som WAVE-fil, uden vindue."));
    // "-platform" is one unknown option, not the eight letters p, l, a, t, f, o, r, m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version of our own: Qt's would add --help-all for options that this mode,
    // without a window, does not have, and would not notice a failed write.
    parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, Tr("Vis disse valgmuligheder.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, Tr("Vis versionen.")},
    });
    parser.addOptions(SoundOptions());
}

// Writes `text` to standard output; false, with a line on standard error, when it cannot.
bool WriteToStandardOutput(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(stdout) != 0) {
        Say(Tr("kan ikke skrive til standardoutput: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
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
    // Stays empty when the option is not found; the callers ask only after isSet has said that it
    // was given.
    std::string value;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            break;
        }
        // Searching backwards from position 0 tests only the start of the argument: --setup gives
        // 2, -setup gives 1 and setup gives 0. A lone - gives 1 and an empty name, which matches
        // no option.
        const std::size_t dashes = argument.rfind("--", 0) == 0 ? 2 : (argument.rfind('-', 0) == 0 ? 1 : 0);
        if (dashes == 0) {
            continue;
        }
        const std::string body = argument.substr(dashes);
        const auto equals = body.find('=');
        // Only the first = divides: save-wav=a=b gives the name save-wav and the value a=b.
        // Without one, substr takes all of the rest.
        const std::string option = body.substr(0, equals);
        if (std::find(takesValue.begin(), takesValue.end(), option) == takesValue.end()) {
            continue;
        }
        // A value in the next argument is stepped over before the names are compared, so it is
        // never read as an option itself: in "--save-wav --setup" the file is called --setup.
        const std::string given = equals != std::string::npos ? body.substr(equals + 1) : (i + 1 < argc ? argv[++i] : "");
        if (option == name.toStdString()) {
            // The search goes on after a match, so the last one given wins, as it does in the
            // parser.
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
            return {Tr("standardoutput er lukket"), {}};
        }
        if (isatty(STDOUT_FILENO)) {
            return {Tr("standardoutput er en terminal; send lyden til en fil eller et program"), {}};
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
            Say(Tr("--%1 hører ikke sammen med --analyse; se --help").arg(QString::fromLatin1(sound)));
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
            SayCannotSave(path, result);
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
    // Asking for the flags changes nothing and fails when the descriptor is not open.
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) {
        // Opened for reading only, so that a later write to standard output fails and is reported
        // instead of vanishing. open takes the lowest free number: with standard input open that
        // is standard output's own, and nothing is left to do. With standard input closed too it
        // is 0, and dup2 has to copy it into place.
        const int placeholder = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (placeholder >= 0 && placeholder != STDOUT_FILENO) {
            dup2(placeholder, STDOUT_FILENO);
            close(placeholder);
        }
    }
    // Uses the flags from before the placeholder. The access mode is compared under its mask
    // because O_RDONLY is zero and cannot be tested as a bit.
    standardOutputWritable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

int RunCommandLine(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stemning"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STEMNING_VERSION));
    // The command line speaks the system's language, as other programs in the same terminal do.
    ui::UseLanguageInQt(text::LanguageOfSystem());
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
        Say(Tr("uventet argument '%1'; se --help").arg(parser.positionalArguments().first()));
        return BadOption;
    }
    if (parser.isSet(QStringLiteral("analyse"))) {
        return Analyse(argc, argv, parser);
    }
    if (parser.isSet(QStringLiteral("save-setup"))) {
        Say(Tr("--save-setup hører sammen med --analyse FIL; se --help"));
        return BadOption;
    }
    if (!parser.isSet(QStringLiteral("save-wav"))) {
        Say(Tr("lydens valgmuligheder hører sammen med --save-wav FIL; se --help"));
        return BadOption;
    }
    std::optional<lesson::Setup> setup;
    if (parser.isSet(QStringLiteral("setup"))) {
        const std::string file = RawValue(argc, argv, QStringLiteral("setup"));
        const lesson::ReadOutcome read = lesson::ReadSetupFile(file);
        if (!read.setup) {
            SayAboutPath(text::Tr("kan ikke åbne '{1}': {2}"), file, read.problem.Said());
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
        SayCannotSave(path, result);
        return NotSaved;
    }
    return 0;
}

} // namespace stemning::app
