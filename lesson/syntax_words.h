#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stemning::lesson {

// What the JSON reader found wrong, in the program's language: its English words matched to a
// short phrase of our own, so that a refused file is explained in the window's words. `holder`
// names what held the text: Tr("filen"), or on the page Tr("linket").
std::string ReaderWordsSaid(const std::string &readerWords, std::string_view holder);

// The file's text around byte `offset`, at most `ExcerptLength` characters on one line: control
// characters and bytes that are not UTF-8 written as escapes, a cut end marked with "…".
inline constexpr std::size_t ExcerptLength = 60;
std::string ExcerptAround(std::string_view text, std::size_t offset);

} // namespace stemning::lesson
