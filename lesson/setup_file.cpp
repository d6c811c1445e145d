#include "setup_file.h"
#include "system_reason.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stemning::lesson {
namespace {

// A problem found while reading; thrown from deep in the reader and caught at its top.
struct Refusal {
    SetupProblem problem;
};

[[noreturn]] void Refuse(SetupProblem::Kind kind, const QString &key, const QString &detail = {}) {
    throw Refusal{{kind, key, detail}};
}

int WholeNumber(const QJsonValue &value, const QString &key, int low, int high) {
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::floor(number)) {
        Refuse(SetupProblem::WrongType, key, QStringLiteral("integer"));
    }
    if (number < low || number > high) {
        SetupProblem problem{SetupProblem::OutOfRange, key, {}};
        problem.low = low;
        problem.high = high;
        problem.value = number < low ? static_cast<int>(std::max(number, -2e9)) : static_cast<int>(std::min(number, 2e9));
        throw Refusal{problem};
    }
    return static_cast<int>(number);
}

std::array<int, 14> Weights(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (!value.isArray()) {
        Refuse(value.isUndefined() ? SetupProblem::MissingWeight : SetupProblem::WrongType, key,
               QStringLiteral("list"));
    }
    const QJsonArray list = value.toArray();
    if (list.size() < 14) {
        SetupProblem problem{SetupProblem::MissingWeight, key, {}};
        problem.value = static_cast<int>(list.size()) + 1;
        throw Refusal{problem};
    }
    if (list.size() > 14) {
        Refuse(SetupProblem::WrongType, key, QStringLiteral("list"));
    }
    std::array<int, 14> weights{};
    for (int k = 0; k < 14; ++k) {
        weights[k] = WholeNumber(list[k], QStringLiteral("%1[%2]").arg(key).arg(k), -100, 100);
    }
    return weights;
}

QString Text(const QJsonObject &object, const QString &key, const QString &fallback) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        return fallback;
    }
    if (!value.isString()) {
        Refuse(SetupProblem::WrongType, key, QStringLiteral("text"));
    }
    return value.toString();
}

int Number(const QJsonObject &object, const QString &key, int low, int high, int fallback) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() ? fallback : WholeNumber(value, key, low, high);
}

Setup SetupFrom(const QJsonObject &object) {
    if (object.value(QStringLiteral("format")).toString() != QLatin1String(SetupFormat)) {
        Refuse(SetupProblem::NotASetup, QStringLiteral("format"));
    }
    const QJsonValue version = object.value(QStringLiteral("version"));
    const int number = WholeNumber(version, QStringLiteral("version"), 1, 1'000'000);
    if (number > SetupVersion) {
        SetupProblem problem{SetupProblem::Newer, QStringLiteral("version"), {}};
        problem.value = number;
        throw Refusal{problem};
    }
    Setup setup;
    setup.sine = Weights(object, QStringLiteral("sine"));
    setup.cosine = Weights(object, QStringLiteral("cosine"));
    // The rest may be left out by hand: the window's start values then stand.
    setup.volume = Number(object, QStringLiteral("volume"), 0, 127, setup.volume);
    setup.durationMs = Number(object, QStringLiteral("duration_ms"), 0, 5000, setup.durationMs);
    if (setup.durationMs % 50 != 0) {
        Refuse(SetupProblem::NotAStep, QStringLiteral("duration_ms"));
    }
    setup.frequency = Number(object, QStringLiteral("frequency"), 55, 880, setup.frequency);
    const QJsonValue vibrato = object.value(QStringLiteral("vibrato"));
    if (!vibrato.isUndefined() && !vibrato.isBool()) {
        Refuse(SetupProblem::WrongType, QStringLiteral("vibrato"), QStringLiteral("boolean"));
    }
    setup.vibrato = vibrato.toBool(false);
    setup.vibratoText = Text(object, QStringLiteral("vibrato_text"), setup.vibratoText);
    setup.title = Text(object, QStringLiteral("title"), {});
    setup.note = Text(object, QStringLiteral("note"), {});
    // Only shown, never a reason to refuse the file: a malformed one is left out.
    const QJsonObject analysis = object.value(QStringLiteral("analysis")).toObject();
    const QJsonValue fundamental = analysis.value(QStringLiteral("fundamental_hz"));
    const QJsonValue explained = analysis.value(QStringLiteral("explained"));
    if (fundamental.isDouble() && explained.isDouble() && fundamental.toDouble() > 0 && explained.toDouble() >= 0 &&
        explained.toDouble() <= 1) {
        setup.analysis = AnalysisNote{fundamental.toDouble(), explained.toDouble()};
    }
    return setup;
}

// Line and column (from 1) of a character offset into `text`.
std::pair<int, int> LineAndColumn(const QByteArray &text, qsizetype offset) {
    int line = 1, column = 1;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) { // one per character
            ++column;
        }
    }
    return {line, column};
}

QString TypeName(const QString &type, bool danish) {
    struct Name {
        const char *type, *danish, *english;
    };
    static const Name names[] = {
        {"integer", "et heltal", "a whole number"},
        {"text", "en tekst", "a text"},
        {"boolean", "true eller false", "true or false"},
        {"list", "en liste med 14 heltal", "a list of 14 whole numbers"},
    };
    for (const Name &name : names) {
        if (type == QLatin1String(name.type)) {
            return QString::fromUtf8(danish ? name.danish : name.english);
        }
    }
    return type;
}

} // namespace

QByteArray WriteSetup(const Setup &setup) {
    auto list = [](const std::array<int, 14> &weights) {
        QJsonArray array;
        for (int w : weights) {
            array.append(w);
        }
        return array;
    };
    QJsonObject object{
        {QStringLiteral("format"), QLatin1String(SetupFormat)},
        {QStringLiteral("version"), SetupVersion},
        {QStringLiteral("sine"), list(setup.sine)},
        {QStringLiteral("cosine"), list(setup.cosine)},
        {QStringLiteral("volume"), setup.volume},
        {QStringLiteral("duration_ms"), setup.durationMs},
        {QStringLiteral("frequency"), setup.frequency},
        {QStringLiteral("vibrato"), setup.vibrato},
        {QStringLiteral("vibrato_text"), setup.vibratoText},
    };
    if (!setup.title.isEmpty()) {
        object.insert(QStringLiteral("title"), setup.title);
    }
    if (!setup.note.isEmpty()) {
        object.insert(QStringLiteral("note"), setup.note);
    }
    if (setup.analysis) {
        object.insert(QStringLiteral("analysis"),
                      QJsonObject{{QStringLiteral("fundamental_hz"), std::round(setup.analysis->fundamentalHz * 100) / 100},
                                  {QStringLiteral("explained"), std::round(setup.analysis->explained * 1000) / 1000}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

ReadOutcome ReadSetup(const QByteArray &json) {
    if (json.size() > LargestSetupFile) {
        return {std::nullopt, {SetupProblem::TooLarge, {}, {}}};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        SetupProblem problem{SetupProblem::Syntax, {}, error.errorString()};
        std::tie(problem.line, problem.column) = LineAndColumn(json, error.offset);
        return {std::nullopt, problem};
    }
    if (!document.isObject()) {
        return {std::nullopt, {SetupProblem::NotASetup, QStringLiteral("format"), {}}};
    }
    try {
        return {SetupFrom(document.object()), {}};
    } catch (const Refusal &refusal) {
        return {std::nullopt, refusal.problem};
    }
}

namespace {

ReadOutcome Unreadable(int error) {
    SetupProblem problem{SetupProblem::Unreadable, {}, {}};
    problem.error = error;
    return {std::nullopt, problem};
}

// Up to `limit` bytes of an open file, every read checked.
std::optional<QByteArray> ReadUpTo(int fd, qint64 limit, int &error) {
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
    }
    return bytes;
}

} // namespace

ReadOutcome ReadSetupFile(const std::string &path) {
    // Opened without waiting, so that a FIFO with no writer cannot hold the program up; then
    // checked to be a regular file before anything is read from it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno == EISDIR ? ReadOutcome{std::nullopt, {SetupProblem::Folder, {}, {}}} : Unreadable(errno);
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat found {};
    if (fstat(fd, &found) != 0) {
        return Unreadable(errno);
    }
    if (S_ISDIR(found.st_mode)) {
        return {std::nullopt, {SetupProblem::Folder, {}, {}}};
    }
    if (!S_ISREG(found.st_mode)) {
        return Unreadable(NotARegularFile);
    }
    if (found.st_size > LargestSetupFile) {
        return {std::nullopt, {SetupProblem::TooLarge, {}, {}}};
    }
    // One byte more than allowed tells a file that grew from one that fits.
    int error = 0;
    const std::optional<QByteArray> json = ReadUpTo(fd, LargestSetupFile + 1, error);
    if (!json) {
        return Unreadable(error);
    }
    return ReadSetup(*json);
}

QString SetupProblem::Danish() const {
    switch (kind) {
    case Unreadable:
        return QStringLiteral("filen kan ikke læses (%1)").arg(error != 0 ? DanishReason(error) : detail);
    case Folder:
        return QStringLiteral("det er en mappe, ikke en fil");
    case TooLarge:
        return QStringLiteral("filen er større end 1 MiB");
    case Syntax:
        return QStringLiteral("ikke gyldig JSON i linje %1, kolonne %2 (%3)").arg(line).arg(column).arg(detail);
    case NotASetup:
        return QStringLiteral("ikke en opsætning: \"format\" skal være \"%1\"").arg(QLatin1String(SetupFormat));
    case Newer:
        return QStringLiteral("filen har version %1 og er skrevet af en nyere udgave af programmet; denne udgave "
                              "kan åbne version %2")
            .arg(value)
            .arg(SetupVersion);
    case WrongType:
        return QStringLiteral("\"%1\" skal være %2").arg(key, TypeName(detail, true));
    case OutOfRange:
        return QStringLiteral("\"%1\" skal ligge fra %2 til %3, ikke %4").arg(key).arg(low).arg(high).arg(value);
    case MissingWeight:
        return value > 0 ? QStringLiteral("\"%1\" mangler vægt nr. %2 af 14").arg(key).arg(value)
                         : QStringLiteral("\"%1\" mangler: 14 vægte").arg(key);
    case NotAStep:
        return QStringLiteral("\"%1\" skal gå op i 50").arg(key);
    }
    return {};
}

QString SetupProblem::English() const {
    switch (kind) {
    case Unreadable:
        return QStringLiteral("cannot read the file (%1)").arg(error != 0 ? EnglishReason(error) : detail);
    case Folder:
        return QStringLiteral("it is a folder, not a file");
    case TooLarge:
        return QStringLiteral("the file is larger than 1 MiB");
    case Syntax:
        return QStringLiteral("not valid JSON at line %1, column %2 (%3)").arg(line).arg(column).arg(detail);
    case NotASetup:
        return QStringLiteral("not a setup: \"format\" must be \"%1\"").arg(QLatin1String(SetupFormat));
    case Newer:
        return QStringLiteral("the file has version %1, from a newer program; this one opens version %2")
            .arg(value)
            .arg(SetupVersion);
    case WrongType:
        return QStringLiteral("\"%1\" must be %2").arg(key, TypeName(detail, false));
    case OutOfRange:
        return QStringLiteral("\"%1\" must be from %2 to %3, not %4").arg(key).arg(low).arg(high).arg(value);
    case MissingWeight:
        return value > 0 ? QStringLiteral("\"%1\" lacks weight %2 of 14").arg(key).arg(value)
                         : QStringLiteral("\"%1\" is missing: 14 weights").arg(key);
    case NotAStep:
        return QStringLiteral("\"%1\" must be a multiple of 50").arg(key);
    }
    return {};
}

} // namespace stemning::lesson
