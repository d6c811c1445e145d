#pragma once

// Every text a user sees or hears, in the language in use. Danish is the program's own
// language: its texts are the keys, and a text a catalogue lacks is shown in Danish. The other
// languages are gettext catalogues (po/*.po), compiled with msgfmt into the program and the
// page alike.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace stemning::text {

inline constexpr std::string_view Danish = "da";
// The test catalogue, which marks every text ⟦so⟧; never offered to a user.
inline constexpr std::string_view PseudoLanguageCode = "qps";

// The languages a user can choose, Danish first: each one's code and its name in itself.
struct LanguageName {
    std::string code;
    std::string name;
};
std::vector<LanguageName> Languages();

// Whether there is a catalogue for `code` (Danish always has one); the test catalogue that
// marks every text counts, though it is not offered.
bool HasLanguage(std::string_view code);

// A compiled catalogue (msgfmt's .mo bytes) for `code`, beside those built in: the page loads
// the one it needs. Returns whether the bytes are a catalogue.
bool AddCatalogue(std::string_view code, std::vector<unsigned char> bytes);

// Texts from now on come from `code`'s catalogue; an unknown code gives Danish.
void UseLanguage(std::string_view code);
std::string_view LanguageInUse();

// `danish` in the language in use. The text returned lives as long as the program.
const char *Tr(const char *danish);
// The same, for a text whose translation depends on where it stands ("Sprog" as a menu title).
const char *Tr(const char *context, const char *danish);

// `pattern` with {1}, {2} … replaced by the values, in order: a translation can move them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace stemning::text

// Mark a Danish text for the catalogue where it is only named, and looked up later (a table):
// with Tr(text) then, or with Tr(context, text).
#define N_(text) text
#define NC_(context, text) text
