#include "syntax_words.h"

#include "catalogue.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace stemning::lesson {
namespace {

struct Words {
    const char *english; // a part of the reader's message
    const char *danish;
};

// The first match wins, so the more particular words stand first. What the reader expected
// follows "; ", so that "unexpected string literal" is not taken for "expected string literal".
const Words Table[] = {
    {"unexpected end of input", N_("{1} slutter, før teksten er færdig")},
    {"missing closing quote", N_("en tekst mangler sit afsluttende anførselstegn")},
    {"control character", N_("et styretegn i en tekst skal skrives som \\u-kode")},
    {"ill-formed UTF-8", N_("en tekst er ikke gyldig UTF-8")},
    {"must be followed by 4 hex digits", N_("efter \\u skal der stå fire sedecimale cifre")},
    {"surrogate", N_("et \\u-par, der ikke hører sammen")},
    {"forbidden character after backslash", N_("et ugyldigt tegn efter \\")},
    {"invalid number", N_("et ugyldigt tal")},
    {"number overflow", N_("et tal, der er for stort")},
    {"invalid literal", N_("et ugyldigt ord: uden anførselstegn er kun tal, true, false og null tilladt")},
    {"invalid comment", N_("kommentarer er ikke tilladt")},
    {"invalid BOM", N_("en ugyldig byte-ordensmarkering i starten")},
    {"; expected string literal", N_("et navn i anførselstegn var ventet")},
    {"; expected ':'", N_("et kolon var ventet")},
    {"; expected '}'", N_("et komma eller } var ventet")},
    {"; expected ']'", N_("et komma eller ] var ventet")},
    {"; expected end of input", N_("der står mere efter opsætningen")},
    {"unexpected", N_("et tegn, der ikke hører til her")},
};

// The length of the UTF-8 sequence that starts at `at`, or 0 when it is not a whole, valid one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5                 ? 4
                                                                             : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

std::string Escaped(unsigned char byte) {
    if (byte == '\n') {
        return "\\n";
    }
    if (byte == '\t') {
        return "\\t";
    }
    if (byte == '\r') {
        return "\\r";
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    return escaped;
}

} // namespace

std::string ReaderWordsSaid(const std::string &readerWords, std::string_view holder) {
    for (const Words &words : Table) {
        if (readerWords.find(words.english) != std::string::npos) {
            return text::Fill(text::Tr(words.danish), {holder});
        }
    }
    return text::Tr("teksten følger ikke JSON's regler");
}

std::string ExcerptAround(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    // The characters (as byte ranges) from up to 2/3 of the length before the fault to the
    // rest after it; a byte that is not UTF-8 counts as one character.
    std::vector<std::pair<std::size_t, std::size_t>> characters;
    std::size_t start = offset > 4 * ExcerptLength ? offset - 4 * ExcerptLength : 0;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    std::size_t faultIndex = 0;
    for (std::size_t at = start; at < text.size() && at < offset + 4 * ExcerptLength;) {
        if (at <= offset) {
            faultIndex = characters.size();
        }
        const std::size_t length = SequenceLength(text, at);
        characters.emplace_back(at, length == 0 ? 1 : length);
        at += length == 0 ? 1 : length;
    }
    const std::size_t before = ExcerptLength * 2 / 3;
    // Where little follows the fault, more of what comes before it is shown.
    const std::size_t latest = characters.size() > ExcerptLength ? characters.size() - ExcerptLength : 0;
    const std::size_t first = std::min(faultIndex > before ? faultIndex - before : 0, latest);
    const std::size_t last = std::min(characters.size(), first + ExcerptLength);
    std::string excerpt = first > 0 || start > 0 ? "…" : "";
    for (std::size_t i = first; i < last; ++i) {
        const auto [at, length] = characters[i];
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 1 && (byte < 0x20 || byte == 0x7f || byte >= 0x80)) {
            excerpt += Escaped(byte);
        } else {
            excerpt.append(text.substr(at, length));
        }
    }
    if (last < characters.size() || (!characters.empty() && characters.back().first + characters.back().second < text.size())) {
        excerpt += "…";
    }
    return excerpt;
}

} // namespace stemning::lesson
