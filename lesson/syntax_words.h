#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stemning::lesson {

// What the JSON reader found wrong, in Danish: its English words matched to a short Danish
// phrase of our own, so that a refused file is explained in the window's language. `holder`
// names what held the text: "filen", or on the page "linket".
std::string DanishSyntaxWords(const std::string &readerWords, std::string_view holder = "filen");

// The reader's words without the token it quotes ("last read: '…'"), which can be the whole
// rest of a file.
std::string WordsWithoutQuote(const std::string &readerWords);

// The file's text around byte `offset`, at most `ExcerptLength` characters on one line: control
// characters and bytes that are not UTF-8 written as escapes, a cut end marked with "…".
inline constexpr std::size_t ExcerptLength = 60;
std::string ExcerptAround(std::string_view text, std::size_t offset);

} // namespace stemning::lesson
