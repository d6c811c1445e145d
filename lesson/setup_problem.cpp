// What is wrong with a file that is not a setup, in the window's Danish and in English.
#include "setup_file.h"
#include "syntax_words.h"
#include "system_reason.h"

#include <string>

namespace stemning::lesson {
namespace {

std::string TypeName(const std::string &type, bool danish) {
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
        if (type == name.type) {
            return danish ? name.danish : name.english;
        }
    }
    return type;
}

std::string Quoted(const std::string &key) { return "\"" + key + "\""; }

std::string N(int value) { return std::to_string(value); }

std::string Near(const std::string &excerpt, const char *word) {
    return excerpt.empty() ? std::string() : std::string(word) + "\"" + excerpt + "\"";
}

} // namespace

std::string SetupProblem::Danish(std::string_view holder) const {
    const std::string held(holder);
    switch (kind) {
    case Unreadable:
        return held + " kan ikke læses (" + (error != 0 ? DanishReason(error) : detail) + ")";
    case Folder:
        return "det er en mappe, ikke en fil";
    case TooLarge:
        return held + " er større end 1 MiB";
    case Syntax:
        return "ikke gyldig JSON i linje " + N(line) + ", kolonne " + N(column) + " (" + DanishSyntaxWords(detail, holder) +
               Near(excerpt, ", ved: ") + ")";
    case NotASetup:
        return std::string("ikke en opsætning: \"format\" skal være \"") + SetupFormat + "\"";
    case Newer:
        return held + " har version " + N(value) + " og er skrevet af en nyere udgave af programmet; denne udgave "
               "kan åbne version " + N(SetupVersion);
    case WrongType:
        return Quoted(key) + " skal være " + TypeName(detail, true);
    case OutOfRange:
        return Quoted(key) + " skal ligge fra " + N(low) + " til " + N(high) + ", ikke " + N(value);
    case MissingWeight:
        return value > 0 ? Quoted(key) + " mangler vægt nr. " + N(value) + " af 14" : Quoted(key) + " mangler: 14 vægte";
    case NotAStep:
        return Quoted(key) + " skal gå op i 50";
    case TooLong:
        return Quoted(key) + " må højst have " + N(high) + " tegn, ikke " + N(value);
    }
    return {};
}

std::string SetupProblem::English() const {
    switch (kind) {
    case Unreadable:
        return "cannot read the file (" + (error != 0 ? EnglishReason(error) : detail) + ")";
    case Folder:
        return "it is a folder, not a file";
    case TooLarge:
        return "the file is larger than 1 MiB";
    case Syntax:
        return "not valid JSON at line " + N(line) + ", column " + N(column) + " (" + WordsWithoutQuote(detail) +
               Near(excerpt, "; near: ") + ")";
    case NotASetup:
        return std::string("not a setup: \"format\" must be \"") + SetupFormat + "\"";
    case Newer:
        return "the file has version " + N(value) + ", from a newer program; this one opens version " + N(SetupVersion);
    case WrongType:
        return Quoted(key) + " must be " + TypeName(detail, false);
    case OutOfRange:
        return Quoted(key) + " must be from " + N(low) + " to " + N(high) + ", not " + N(value);
    case MissingWeight:
        return value > 0 ? Quoted(key) + " lacks weight " + N(value) + " of 14" : Quoted(key) + " is missing: 14 weights";
    case NotAStep:
        return Quoted(key) + " must be a multiple of 50";
    case TooLong:
        return Quoted(key) + " must be at most " + N(high) + " characters long, not " + N(value);
    }
    return {};
}

} // namespace stemning::lesson
