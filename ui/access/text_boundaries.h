#pragma once

#include <QAccessible>
#include <QString>

namespace stemning::ui {

// The character, word, sentence or line of `text` at, before or after `offset`, for a screen
// reader, with its start and end; an empty text and -1, -1 where there is none. Unlike Qt's
// own helper (which, in Qt 6.4, never returns when asked for a word or a sentence at the very
// end of a text, and so froze the program), every search here ends.
QString TextAtOffset(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end);
QString TextBeforeOffset(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end);
QString TextAfterOffset(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end);

} // namespace stemning::ui
