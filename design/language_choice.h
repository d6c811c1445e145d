#pragma once

// Which catalogue a user gets, from what the system or the browser says of their language.
// Danish wherever the user's languages name none the program has.

#include <string>
#include <string_view>
#include <vector>

namespace stemning::text {

// The environment's variables, as gettext reads them: the locale of messages is LC_ALL, else
// LC_MESSAGES, else LANG; in the C locale the program speaks its own Danish, else LANGUAGE's
// list (da:en) comes first, then the locale itself (en_GB.UTF-8). Any of them may be null.
struct MessageEnvironment {
    const char *language = nullptr;
    const char *lcAll = nullptr;
    const char *lcMessages = nullptr;
    const char *lang = nullptr;
};
std::string LanguageFromEnvironment(const MessageEnvironment &environment);
// The same, read from this process's environment.
std::string LanguageOfSystem();

// The first of a browser's languages (navigator.languages: "en-GB", "da") among those the page
// `offered` (it loads a catalogue only once one is chosen), else Danish.
std::string LanguageFromBrowser(const std::vector<std::string> &tags, const std::vector<std::string> &offered);

// "en" of "en_GB.UTF-8@euro", "en-GB" or "EN", lower case.
std::string PrimaryLanguage(std::string_view tag);

} // namespace stemning::text
