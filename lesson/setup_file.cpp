/*
 * Converts a Setup to JSON text and back, checking each field on the way in. ReadSetup limits the
 * size, parses, and hands the document to SetupFrom, which collects the fields through small typed
 * helpers. A helper that meets a bad value throws a Refusal, which ReadSetup catches and returns
 * as the outcome's problem, so a caller gets either a whole setup or a reason, never a half-filled
 * one. WriteSetup leaves out empty optional texts, which the reader fills in again as empty.
 */
#include "setup_file.h"
#include "syntax_words.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace stemning::lesson {
namespace {

using Json = nlohmann::json;

// A problem found while reading; thrown from deep in the reader and caught at its top.
struct Refusal {
    SetupProblem problem;
};

// For problems that need only a kind, a key and a detail. Where the message also needs numbers,
// such as a limit or a length, the caller fills in a SetupProblem and throws the Refusal itself.
[[noreturn]] void Refuse(SetupProblem::Kind kind, const std::string &key, const std::string &detail = {}) {
    throw Refusal{{kind, key, detail}};
}

// The value at `key`, or null when the object has none.
const Json *Member(const Json &object, const char *key) {
    // The pointer refers into the parsed document and is valid only while that lives. A key whose
    // value is JSON null still gives a non-null pointer, so it counts as a wrong type and not as
    // left out.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

int WholeNumber(const Json *value, const std::string &key, int low, int high) {
    if (value == nullptr || !value->is_number()) {
        Refuse(SetupProblem::WrongType, key, "integer");
    }
    // Read as a double so that 60.0 passes as 60 while 60.5 is refused, and so that a huge number
    // can be compared with the range before any cast to int.
    const double number = value->get<double>();
    if (number != std::floor(number)) {
        Refuse(SetupProblem::WrongType, key, "integer");
    }
    if (number < low || number > high) {
        SetupProblem problem{SetupProblem::OutOfRange, key, {}};
        problem.low = low;
        problem.high = high;
        // The reported value is capped at two thousand million either way, which fits an int: 1e12
        // is reported as 2000000000. Casting the double uncapped would be undefined behaviour.
        problem.value = number < low ? static_cast<int>(std::max(number, -2e9)) : static_cast<int>(std::min(number, 2e9));
        throw Refusal{problem};
    }
    return static_cast<int>(number);
}

std::array<int, 14> Weights(const Json &object, const char *key) {
    const Json *value = Member(object, key);
    if (value == nullptr || !value->is_array()) {
        Refuse(value == nullptr ? SetupProblem::MissingWeight : SetupProblem::WrongType, key, "list");
    }
    if (value->size() < 14) {
        SetupProblem problem{SetupProblem::MissingWeight, key, {}};
        // The number, counted from 1, of the first weight that is missing: a list of 12 gives 13.
        problem.value = static_cast<int>(value->size()) + 1;
        throw Refusal{problem};
    }
    if (value->size() > 14) {
        Refuse(SetupProblem::WrongType, key, "list");
    }
    std::array<int, 14> weights{};
    for (int k = 0; k < 14; ++k) {
        // The key names the element counted from 0, as in "sine[3]" for the fourth weight, so a
        // refusal points at the exact entry.
        weights[k] = WholeNumber(&(*value)[k], std::string(key) + "[" + std::to_string(k) + "]", -100, 100);
    }
    return weights;
}

std::string Text(const Json &object, const char *key, const std::string &fallback) {
    const Json *value = Member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        Refuse(SetupProblem::WrongType, key, "text");
    }
    return value->get<std::string>();
}

// The text's length as the window's field counts it: UTF-16 units.
int Utf16Length(const std::string &text) {
    // Counted from the UTF-8 bytes without converting: "æ" is two bytes, of which only the first
    // counts, giving 1; a four-byte character starts at 0xF0 or above and gives 2, its surrogate
    // pair.
    long long units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80;     // one for each character's first byte
        units += byte >= 0xF0 ? 1 : 0;      // and a second for one beyond the first plane
    }
    return static_cast<int>(std::min<long long>(units, 2'000'000'000));
}

int Number(const Json &object, const char *key, int low, int high, int fallback) {
    const Json *value = Member(object, key);
    // The fallback is for an absent key only; a value that is present but wrong is refused, not
    // replaced.
    return value == nullptr ? fallback : WholeNumber(value, key, low, high);
}

// Only shown, never a reason to refuse the file: a malformed one is left out.
std::optional<AnalysisNote> AnalysisOf(const Json &object) {
    const Json *analysis = Member(object, "analysis");
    if (analysis == nullptr || !analysis->is_object()) {
        return std::nullopt;
    }
    const Json *fundamental = Member(*analysis, "fundamental_hz");
    const Json *explained = Member(*analysis, "explained");
    if (fundamental == nullptr || explained == nullptr || !fundamental->is_number() || !explained->is_number()) {
        return std::nullopt;
    }
    const double hz = fundamental->get<double>(), share = explained->get<double>();
    // Written as negated comparisons so that a NaN would fail them too.
    if (!(hz > 0) || !(share >= 0 && share <= 1)) {
        return std::nullopt;
    }
    AnalysisNote note{hz, share};
    const Json *from = Member(*analysis, "from_s");
    const Json *to = Member(*analysis, "to_s");
    // The stretch is taken as a pair or not at all. With from_s 1.35 and to_s 0.35 the note keeps
    // its fundamental and share, and both ends stay 0, which stands for not known.
    if (from != nullptr && to != nullptr && from->is_number() && to->is_number() && from->get<double>() >= 0 &&
        to->get<double>() > from->get<double>()) {
        note.fromSeconds = from->get<double>();
        note.toSeconds = to->get<double>();
    }
    return note;
}

// The order of the checks decides which problem is reported, since the first one throws. Format
// and version come before the fields, so a file from a newer version is reported as newer and not
// as having some odd field.
Setup SetupFrom(const Json &object) {
    const Json *format = Member(object, "format");
    if (format == nullptr || !format->is_string() || format->get<std::string>() != SetupFormat) {
        Refuse(SetupProblem::NotASetup, "format");
    }
    const int number = WholeNumber(Member(object, "version"), "version", 1, 1'000'000);
    if (number > SetupVersion) {
        SetupProblem problem{SetupProblem::Newer, "version", {}};
        problem.value = number;
        throw Refusal{problem};
    }
    Setup setup;
    setup.sine = Weights(object, "sine");
    setup.cosine = Weights(object, "cosine");
    // The rest may be left out by hand: the window's start values then stand.
    setup.volume = Number(object, "volume", 0, 127, setup.volume);
    setup.durationMs = Number(object, "duration_ms", 0, 5000, setup.durationMs);
    // The range check above lets any whole number through: 2525 leaves 25 and is refused, while 0
    // and 2500 pass.
    if (setup.durationMs % 50 != 0) {
        Refuse(SetupProblem::NotAStep, "duration_ms");
    }
    setup.frequency = Number(object, "frequency", 55, 880, setup.frequency);
    if (const Json *vibrato = Member(object, "vibrato")) {
        if (!vibrato->is_boolean()) {
            Refuse(SetupProblem::WrongType, "vibrato", "boolean");
        }
        setup.vibrato = vibrato->get<bool>();
    }
    setup.vibratoText = Text(object, "vibrato_text", setup.vibratoText);
    // Measured in UTF-16 units, not bytes, so that Danish letters do not use up the limit twice as
    // fast.
    if (const int length = Utf16Length(setup.vibratoText); length > LongestVibratoText) {
        SetupProblem problem{SetupProblem::TooLong, "vibrato_text", {}};
        problem.high = LongestVibratoText;
        problem.value = length;
        throw Refusal{problem};
    }
    setup.title = Text(object, "title", {});
    setup.note = Text(object, "note", {});
    // Last, and unable to refuse: the setup is already complete without it.
    setup.analysis = AnalysisOf(object);
    return setup;
}

// Line and column (from 1) of a byte offset into `text`, counting characters, not bytes.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// The JSON reader's own words, without its error number and position.
std::string ReaderWords(const nlohmann::json::exception &error) {
    const std::string what = error.what();
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// A number as the file shows it: whole numbers without a fraction.
Json Decimal(double value) {
    // 440.0 becomes the integer 440, while 196.24 stays a double. The bound keeps the cast within
    // long long, and an infinite value fails it.
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        return static_cast<long long>(value);
    }
    return value;
}

} // namespace

std::string WriteSetup(const Setup &setup) {
    // The weights, the volume and the other controls are written even at their start values, so
    // the file does not depend on what the defaults are when it is read.
    Json object = {
        {"format", SetupFormat},        {"version", SetupVersion},
        {"sine", setup.sine},           {"cosine", setup.cosine},
        {"volume", setup.volume},       {"duration_ms", setup.durationMs},
        {"frequency", setup.frequency}, {"vibrato", setup.vibrato},
        {"vibrato_text", setup.vibratoText},
    };
    if (!setup.title.empty()) {
        object["title"] = setup.title;
    }
    if (!setup.note.empty()) {
        object["note"] = setup.note;
    }
    if (setup.analysis) {
        // Rounded to keep the file readable: 196.2371 Hz is written as 196.24 and a share of
        // 0.98765 as 0.988.
        object["analysis"] = {{"fundamental_hz", Decimal(std::round(setup.analysis->fundamentalHz * 100) / 100)},
                              {"explained", Decimal(std::round(setup.analysis->explained * 1000) / 1000)}};
        // An unknown stretch, with both ends 0, is left out, and the reader turns its absence back
        // into zeros.
        if (setup.analysis->toSeconds > setup.analysis->fromSeconds) {
            object["analysis"]["from_s"] = Decimal(std::round(setup.analysis->fromSeconds * 1000) / 1000);
            object["analysis"]["to_s"] = Decimal(std::round(setup.analysis->toSeconds * 1000) / 1000);
        }
    }
    // Texts that are not UTF-8 are written with the replacement character, not refused.
    return object.dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
}

ReadOutcome ReadSetup(std::string_view json) {
    // Checked before parsing, so that an oversized file costs no parsing time or memory.
    if (json.size() > static_cast<std::size_t>(LargestSetupFile)) {
        return {std::nullopt, {SetupProblem::TooLarge, {}, {}}};
    }
    Json document;
    try {
        document = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error &error) {
        SetupProblem problem{SetupProblem::Syntax, {}, ReaderWords(error)};
        std::tie(problem.line, problem.column) = LineAndColumn(json, error.byte);
        // The position is unsigned, so subtracting 1 from 0 would wrap round to a huge offset.
        problem.excerpt = ExcerptAround(json, error.byte > 0 ? error.byte - 1 : 0);
        return {std::nullopt, problem};
    } catch (const Json::exception &error) {
        // A number too large for any type: the reader does not say where, so the end stands.
        SetupProblem problem{SetupProblem::Syntax, {}, ReaderWords(error)};
        std::tie(problem.line, problem.column) = LineAndColumn(json, json.size());
        problem.excerpt = ExcerptAround(json, json.size());
        return {std::nullopt, problem};
    }
    // Valid JSON of another kind, such as a list or a bare number, ends here; SetupFrom relies on
    // being given an object.
    if (!document.is_object()) {
        return {std::nullopt, {SetupProblem::NotASetup, "format", {}}};
    }
    try {
        return {SetupFrom(document), {}};
    } catch (const Refusal &refusal) {
        return {std::nullopt, refusal.problem};
    }
}

} // namespace stemning::lesson
