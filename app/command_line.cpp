#include "command_line.h"

#include "presets.h"
#include "safe_file.h"
#include "sample_renderer.h"
#include "sound_export.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <limits>

namespace stemning::app {
namespace {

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

exporting::SoundSettings SettingsFrom(const QCommandLineParser &parser) {
    // Without options, the window's start state: the pure sine, the tone alone, and the
    // start values of the volume, length and frequency, no vibrato.
    exporting::SoundSettings settings;
    settings.table = PresetTable(PureSinePositions);
    settings.mode = ModeTone;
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

void DescribeOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Hear and see how the harmonics shape a tone. Without options the program opens its window;\n"
        "with --save-wav it saves the sound that the window would play as a WAVE file, without one."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("save-wav"), QStringLiteral("Save the sound as a WAVE file at <file>."), QStringLiteral("file")},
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
    });
}

} // namespace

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
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    if (!parser.positionalArguments().isEmpty()) {
        Say(QStringLiteral("unexpected argument '%1'; see --help").arg(parser.positionalArguments().first()));
        return BadOption;
    }
    if (!parser.isSet(QStringLiteral("save-wav"))) {
        Say(QStringLiteral("the sound settings go with --save-wav FILE; see --help"));
        return BadOption;
    }
    exporting::SoundSettings settings;
    try {
        settings = SettingsFrom(parser);
    } catch (const OptionError &error) {
        Say(error.line);
        return BadOption;
    }
    const QString path = parser.value(QStringLiteral("save-wav"));
    const WaveImage image = exporting::SoundImage(settings);
    const exporting::SaveResult result = exporting::SaveFileSafely(path, image);
    if (!result.Saved()) {
        Say(QStringLiteral("cannot save '%1': %2").arg(path, result.error));
        return NotSaved;
    }
    return 0;
}

} // namespace stemning::app
