#include "text_boundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace stemning::ui {
namespace {

// Every place where one item of `type` ends and the next begins, 0 and the text's end among
// them. A line, a paragraph or no boundary at all is the whole text: a field holds one line.
std::vector<int> Boundaries(const QString &text, QAccessible::TextBoundaryType type) {
    std::vector<int> places = {0};
    QTextBoundaryFinder::BoundaryType finderType;
    switch (type) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default:
        places.push_back(static_cast<int>(text.size()));
        return places;
    }
    QTextBoundaryFinder finder(finderType, text);
    finder.toStart();
    // Each step moves forward or reports the end (-1), so the walk ends after at most one step
    // per character.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at <= text.size(); at = finder.toNextBoundary()) {
        if (at > places.back()) {
            places.push_back(static_cast<int>(at));
        }
    }
    if (places.back() != text.size()) {
        places.push_back(static_cast<int>(text.size()));
    }
    return places;
}

QString None(int *start, int *end) {
    *start = *end = -1;
    return {};
}

QString Item(const QString &text, const std::vector<int> &places, std::size_t index, int *start, int *end) {
    if (index + 1 >= places.size()) {
        return None(start, end);
    }
    *start = places[index];
    *end = places[index + 1];
    return text.mid(*start, *end - *start);
}

// The index of the item that holds `offset`, or of the end where `offset` is the text's end.
std::size_t ItemAt(const std::vector<int> &places, int offset) {
    const auto after = std::upper_bound(places.begin(), places.end(), offset);
    return static_cast<std::size_t>(std::distance(places.begin(), after)) - 1;
}

// The item a search before or after `offset` starts from: at the end of the text that is the
// last line, for a line stands there too.
std::size_t StartingItem(const std::vector<int> &places, int offset, QAccessible::TextBoundaryType type) {
    const std::size_t at = ItemAt(places, offset);
    const bool whole = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
                       type == QAccessible::NoBoundary;
    return whole ? std::min(at, places.size() - 2) : at;
}

bool Valid(const QString &text, int &offset) {
    if (offset == -1) {
        offset = static_cast<int>(text.size()); // the screen readers' word for the end
    }
    return !text.isEmpty() && offset >= 0 && offset <= text.size();
}

} // namespace

QString TextAtOffset(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end) {
    if (!Valid(text, offset)) {
        return None(start, end);
    }
    if (offset == text.size() && type != QAccessible::LineBoundary && type != QAccessible::ParagraphBoundary &&
        type != QAccessible::NoBoundary) {
        *start = *end = offset; // nothing stands at the end
        return {};
    }
    const std::vector<int> places = Boundaries(text, type);
    return Item(text, places, std::min(ItemAt(places, offset), places.size() - 2), start, end);
}

QString TextBeforeOffset(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end) {
    if (!Valid(text, offset)) {
        return None(start, end);
    }
    const std::vector<int> places = Boundaries(text, type);
    const std::size_t at = StartingItem(places, offset, type);
    return at == 0 ? None(start, end) : Item(text, places, at - 1, start, end);
}

QString TextAfterOffset(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end) {
    if (!Valid(text, offset)) {
        return None(start, end);
    }
    const std::vector<int> places = Boundaries(text, type);
    return Item(text, places, StartingItem(places, offset, type) + 1, start, end);
}

} // namespace stemning::ui
