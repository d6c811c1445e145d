// What is wrong with a file that is not a setup, in the program's language.
#include "setup_file.h"
#include "syntax_words.h"
#include "system_reason.h"

#include "catalogue.h"

#include <string>

namespace stemning::lesson {
namespace {

using text::Fill;
using text::Tr;


// Turns the type word that `detail` carries for WrongType into a phrase that can follow "skal
// være". "integer" becomes "et heltal".
std::string TypeName(const std::string &type) {
    struct Name {
        const char *type, *danish;
    };
    static const Name names[] = {
        {"integer", N_("et heltal")},
        {"text", N_("en tekst")},
        {"boolean", N_("true eller false")},
        {"list", N_("en liste med 14 heltal")},
    };
    // The phrases are looked up with Tr at each call, not when the static table is built. A word
    // that is not in the table falls through and is shown unchanged, so the message still says
    // something.
    for (const Name &name : names) {
        if (type == name.type) {
            return text::Tr(name.danish);
        }
    }
    return type;
}

std::string Quoted(const std::string &key) { return "\"" + key + "\""; }

std::string N(int value) { return std::to_string(value); }

// Gives an empty string for an empty excerpt, so that the message does not end in an empty pair of
// quotes. With the word ", ved: " and the excerpt {a it gives , ved: "{a".
std::string Near(const std::string &excerpt, const char *word) {
    return excerpt.empty() ? std::string() : std::string(word) + "\"" + excerpt + "\"";
}

} // namespace

std::string SetupProblem::Said(std::string_view holder) const {
    const std::string held(holder);
    switch (kind) {
    case Unreadable:
        // Tested against 0 and not for being positive, because NotARegularFile is -1 and must
        // reach DanishReason too.
        return Fill(Tr("{1} kan ikke læses ({2})"), {held, error != 0 ? DanishReason(error) : detail});
    case Folder:
        return Tr("det er en mappe, ikke en fil");
    case TooLarge:
        // The size stands in the text itself, so it must be changed together with
        // LargestSetupFile, as must its translations.
        return Fill(Tr("{1} er større end 1 MiB"), {held});
    case Syntax:
        return Fill(Tr("ikke gyldig JSON i linje {1}, kolonne {2} ({3})"),
                    {N(line), N(column), ReaderWordsSaid(detail, holder) + Near(excerpt, Tr(", ved: "))});
    case NotASetup:
        return Fill(Tr("ikke en opsætning: \"format\" skal være \"{1}\""), {SetupFormat});
    case Newer:
        return Fill(Tr("{1} har version {2} og er skrevet af en nyere udgave af programmet; denne udgave kan åbne "
                       "version {3}"),
                    {held, N(value), N(SetupVersion)});
    case WrongType:
        return Fill(Tr("{1} skal være {2}"), {Quoted(key), TypeName(detail)});
    case OutOfRange:
        return Fill(Tr("{1} skal ligge fra {2} til {3}, ikke {4}"), {Quoted(key), N(low), N(high), N(value)});
    case MissingWeight:
        // `value` counts the weights from 1, which leaves 0 to mean that the whole list is absent:
        // 3 gives "mangler vægt nr. 3 af 14", 0 gives "mangler: 14 vægte".
        return value > 0 ? Fill(Tr("{1} mangler vægt nr. {2} af 14"), {Quoted(key), N(value)})
                         : Fill(Tr("{1} mangler: 14 vægte"), {Quoted(key)});
    case NotAStep:
        return Fill(Tr("{1} skal gå op i 50"), {Quoted(key)});
    case TooLong:
        return Fill(Tr("{1} må højst have {2} tegn, ikke {3}"), {Quoted(key), N(high), N(value)});
    }
    // Reached only if `kind` holds none of the enumerators, since each of them returns above.
    return {};
}

} // namespace stemning::lesson
