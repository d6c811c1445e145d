// The catalogue as the page asks for it: the language its reader gets, the catalogue it loads
// for that language, and each text in it. The page's own texts (its HTML and scripts) are keys
// of the same catalogue as the window's.
#include "catalogue.h"
#include "language_choice.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

namespace stemning::web {
namespace {

using emscripten::val;

// The first of the browser's languages (navigator.languages) among those the page offers, else
// Danish.
std::string LanguageFromBrowser(const val &tags, const val &offered) {
    return text::LanguageFromBrowser(emscripten::vecFromJSArray<std::string>(tags),
                                     emscripten::vecFromJSArray<std::string>(offered));
}

// A loaded catalogue's bytes (a Uint8Array); true once it can be used.
bool UseCatalogue(const std::string &code, const val &bytes) {
    const std::vector<unsigned char> copy = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    if (!text::AddCatalogue(code, copy)) {
        return false;
    }
    text::UseLanguage(code);
    return true;
}

std::string Text(const std::string &danish) { return text::Tr(danish.c_str()); }

std::string TextIn(const std::string &context, const std::string &danish) {
    return text::Tr(context.c_str(), danish.c_str());
}

std::string LanguageInUse() { return std::string(text::LanguageInUse()); }

} // namespace

EMSCRIPTEN_BINDINGS(stemning_texts) {
    emscripten::function("languageFromBrowser", &LanguageFromBrowser);
    emscripten::function("useCatalogue", &UseCatalogue);
    emscripten::function("text", &Text);
    emscripten::function("textIn", &TextIn);
    emscripten::function("languageInUse", &LanguageInUse);
}

} // namespace stemning::web
