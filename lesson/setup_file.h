#pragma once

#include "catalogue.h"

#include "setup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stemning::lesson {

// The setup file: JSON in UTF-8, extension ".stemning", marked with a format name and a
// version. Unknown keys are ignored, so that a later version's file still opens; a file of a
// newer version than this one is refused. Plain C++, so that the window, the command line
// and the page read and write lessons by the same rules.
inline constexpr const char *SetupFormat = "stemning-setup";
inline constexpr int SetupVersion = 1;
inline constexpr std::int64_t LargestSetupFile = 1024 * 1024;
// The longest vibrato text the window's field holds, in its characters (UTF-16 units): a
// longer one would be cut there and so sound otherwise than on the command line.
inline constexpr int LongestVibratoText = 32767;

std::string WriteSetup(const Setup &setup);

// Why a file is not a setup this program can open.
struct SetupProblem {
    enum Kind { Unreadable, Folder, TooLarge, Syntax, NotASetup, Newer, WrongType, OutOfRange, MissingWeight, NotAStep, TooLong };
    Kind kind;
    std::string key;    // the key at fault
    std::string detail; // the JSON reader's words; the expected type
    int low = 0, high = 0, value = 0; // the allowed range and what the file holds
    int line = 0, column = 0;         // where a syntax error stands
    int error = 0;                    // the system's reason (an errno), or 0
    std::string excerpt{};            // the file's text around a syntax error, bounded

    // In the program's language, for the window's message box, the page and the command line;
    // `holder` names what held the setup (Tr("filen"), or Tr("linket") for a link).
    std::string Said(std::string_view holder) const;
    std::string Said() const { return Said(text::Tr("filen")); }
};

struct ReadOutcome {
    std::optional<Setup> setup;
    SetupProblem problem{SetupProblem::Unreadable, {}, {}};
};

ReadOutcome ReadSetup(std::string_view json);
// Reads the file at `path`, given as the file system's bytes.
ReadOutcome ReadSetupFile(const std::string &path);

} // namespace stemning::lesson
