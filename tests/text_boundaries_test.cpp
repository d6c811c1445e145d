// The words, sentences and characters a screen reader asks of a text field, at every offset,
// the very end among them, where Qt's own search never returned.
#include "text_boundaries.h"

#include <gtest/gtest.h>

namespace stemning {
namespace {

// What one search gives back: the text and the range it fills, with the end one past the last
// character. A range of -1 to -1 means nothing was found, while an empty text at 28 to 28 is the
// place just after the last of 28 characters.
struct Found {
    std::string text;
    int start, end;
    // Compares the range as well as the text, so the right word at the wrong place still fails.
    bool operator==(const Found &) const = default;
};

// GoogleTest finds this through the namespace of Found, so the two must stay together; a failed
// comparison then shows the text and range, not raw bytes.
void PrintTo(const Found &found, std::ostream *out) { *out << '"' << found.text << "\" " << found.start << "-" << found.end; }

using Search = QString (*)(const QString &, int, QAccessible::TextBoundaryType, int *, int *);

Found Ask(Search search, const char *text, int offset, QAccessible::TextBoundaryType type) {
    // No row expects -9, so a search that leaves either end unwritten fails the comparison.
    int start = -9, end = -9;
    const QString found = search(QString::fromUtf8(text), offset, type, &start, &end);
    return {found.toStdString(), start, end};
}

TEST(TextBoundaries, FindTheItemAtBeforeAndAfterEveryOffsetAndEndAtTheEnd) {
    // 28 characters, with words at 0-3, 4-15, 16-21 and 22-28. Positions count QString units, not
    // UTF-8 bytes, so "æ" takes one place, 24 to 25.
    const char *field = "Den tempererede terts svæver";
    const struct Case {
        Search search;
        int offset;
        QAccessible::TextBoundaryType type;
        Found found;
    } cases[] = {
        {ui::TextAtOffset, 0, QAccessible::WordBoundary, {"Den", 0, 3}},
        {ui::TextAtOffset, 3, QAccessible::WordBoundary, {" ", 3, 4}},
        {ui::TextAtOffset, 27, QAccessible::WordBoundary, {"svæver", 22, 28}},
        {ui::TextAtOffset, 28, QAccessible::WordBoundary, {"", 28, 28}},
        {ui::TextAtOffset, -1, QAccessible::WordBoundary, {"", 28, 28}},
        {ui::TextAtOffset, 28, QAccessible::SentenceBoundary, {"", 28, 28}},
        {ui::TextAtOffset, 28, QAccessible::LineBoundary, {field, 0, 28}},
        {ui::TextAtOffset, 24, QAccessible::CharBoundary, {"æ", 24, 25}},
        {ui::TextAtOffset, 29, QAccessible::WordBoundary, {"", -1, -1}},
        {ui::TextBeforeOffset, 28, QAccessible::WordBoundary, {"svæver", 22, 28}},
        {ui::TextBeforeOffset, 4, QAccessible::WordBoundary, {" ", 3, 4}},
        {ui::TextBeforeOffset, 2, QAccessible::WordBoundary, {"", -1, -1}},
        {ui::TextBeforeOffset, 28, QAccessible::LineBoundary, {"", -1, -1}},
        {ui::TextAfterOffset, 0, QAccessible::WordBoundary, {" ", 3, 4}},
        {ui::TextAfterOffset, 22, QAccessible::WordBoundary, {"", -1, -1}},
        {ui::TextAfterOffset, 28, QAccessible::CharBoundary, {"", -1, -1}},
        {ui::TextAfterOffset, 0, QAccessible::LineBoundary, {"", -1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", boundary " << c.type);
        EXPECT_EQ(Ask(c.search, field, c.offset, c.type), c.found);
    }
    // In an empty field offset 0 is also the end, yet the answer is -1 to -1 and not 0 to 0.
    EXPECT_EQ(Ask(ui::TextAtOffset, "", 0, QAccessible::WordBoundary), (Found{"", -1, -1}));
    // Two sentences: each is found whole, the end included.
    EXPECT_EQ(Ask(ui::TextAtOffset, "Lyt. Tæl svævningerne.", 21, QAccessible::SentenceBoundary),
              (Found{"Tæl svævningerne.", 5, 22}));
}

} // namespace
} // namespace stemning
