/*
 * Reduces language tags to their primary codes and picks the first that is available, with Danish
 * where none is. The environment is checked against the catalogues already loaded, the browser's
 * list against the codes it is given. Only LanguageOfSystem reads the process's environment, and
 * nothing here switches the language: the caller gets a code to act on.
 */
#include "language_choice.h"

#include "catalogue.h"

#include <algorithm>
#include <cstdlib>

namespace stemning::text {
namespace {

bool Set(const char *value) { return value != nullptr && *value != '\0'; }

// The first of `tags` the program has a catalogue for (among `offered` where it is given), or
// "" where it has none.
std::string FirstKnown(const std::vector<std::string> &tags, const std::vector<std::string> *offered = nullptr) {
    for (const std::string &tag : tags) {
        const std::string code = PrimaryLanguage(tag);
        const bool known = offered != nullptr ? std::find(offered->begin(), offered->end(), code) != offered->end()
                                              : HasLanguage(code);
        // An empty result means "none found" to the callers, so a tag that reduces to nothing is
        // passed over.
        if (!code.empty() && known) {
            return code;
        }
    }
    return "";
}

// Empty parts are kept, "da::en" giving three, but a separator at the very end adds none.
std::vector<std::string> Split(std::string_view list, char separator) {
    std::vector<std::string> parts;
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        parts.emplace_back(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return parts;
}

} // namespace

std::string PrimaryLanguage(std::string_view tag) {
    std::string code;
    for (const char c : tag) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        // Only A to Z are lowered, by arithmetic, so the result does not depend on the process's
        // locale.
        code += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return code;
}

std::string LanguageFromEnvironment(const MessageEnvironment &environment) {
    const char *locale = Set(environment.lcAll)        ? environment.lcAll
                         : Set(environment.lcMessages) ? environment.lcMessages
                                                       : environment.lang;
    // No locale at all counts as "c", and "C.UTF-8" is cut to "c" at the dot, so both give Danish
    // even where LANGUAGE is set.
    const std::string primary = Set(locale) ? PrimaryLanguage(locale) : "c";
    if (primary == "c" || primary == "posix") {
        return std::string(Danish); // gettext, too, reads no LANGUAGE in the C locale
    }
    if (Set(environment.language)) {
        const std::string listed = FirstKnown(Split(environment.language, ':'));
        if (!listed.empty()) {
            return listed;
        }
    }
    // Reached when LANGUAGE is unset or lists nothing known; the locale's own language is then the
    // last try before Danish.
    const std::string own = FirstKnown({primary});
    return own.empty() ? std::string(Danish) : own;
}

std::string LanguageOfSystem() {
    return LanguageFromEnvironment({std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                    std::getenv("LANG")});
}

std::string LanguageFromBrowser(const std::vector<std::string> &tags, const std::vector<std::string> &offered) {
    const std::string known = FirstKnown(tags, &offered);
    return known.empty() ? std::string(Danish) : known;
}

} // namespace stemning::text
