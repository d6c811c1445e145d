/*
 * Presents a QLineEdit to screen readers through Qt's text and editable text interfaces, keeping
 * no copy of the text: each call asks the field. Text is read by way of Shown(), which is empty
 * unless the echo mode is Normal, so lengths, words and character boxes are worked out from what
 * may be read. The searches for words and sentences first pass their offset through Offset() and
 * then go to the functions shared with the other controls. Deleting and inserting are both special
 * cases of replaceText(), which leaves a read-only field as it is.
 */
#include "accessible_line_edit.h"

#include "text_boundaries.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>

namespace stemning::ui {
namespace {

class AccessibleLineEdit : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit *field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    // Qt reaches the text interfaces only through this method. Each base class lies at its own
    // address within the object, so the pointer must be cast to the requested base before it
    // becomes a void pointer.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return field()->echoMode() == QLineEdit::Normal ? field()->text() : QString();
        }
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override {
        // The value of a read-only field takes the other branch, as does any text that is not the
        // value, and is left to the base class.
        if (t == QAccessible::Value && !field()->isReadOnly()) {
            field()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        // Every echo mode but Normal counts as a password, the same test as in Shown(), so the
        // state and the withheld text agree.
        state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
        return state;
    }

    // The text.
    QString text(int start, int end) const override {
        // An end of -1 means the end of the text: with 11 characters, 4 to -1 becomes 4 to 11, and
        // mid() takes 7 characters.
        if (end == -1) {
            end = characterCount();
        }
        return Shown().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override {
        return TextAtOffset(Shown(), Offset(offset), type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override {
        return TextBeforeOffset(Shown(), Offset(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override {
        return TextAfterOffset(Shown(), Offset(offset), type, start, end);
    }
    // One run without attributes over the whole text: a screen reader that reads by runs
    // (Orca, for the language of each) would otherwise lose the last character.
    QString attributes(int, int *start, int *end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // The caret and the selection.
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override {
        // A line edit has at most one selection, so only index 0 can name one; otherwise the range
        // is empty at 0.
        if (index != 0 || !field()->hasSelectedText()) {
            *start = *end = 0;
            return;
        }
        *start = field()->selectionStart();
        *end = *start + static_cast<int>(field()->selectedText().size());
    }
    // With room for a single selection, adding one replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { field()->deselect(); }
    // QLineEdit wants a start and a length, so 3 to 8 is passed on as 3 and 5.
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }

    // Where the characters stand on the screen.
    QRect characterRect(int offset) const override {
        const QFontMetrics metrics = field()->fontMetrics();
        // The caret's rectangle already takes account of how far the field has scrolled, so other
        // characters are placed relative to it. If the text before the caret is 40 pixels wide and
        // the text before the offset 16, the character lies 24 pixels to the left of the caret.
        const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int fromCaret = metrics.horizontalAdvance(Shown().left(offset)) -
                              metrics.horizontalAdvance(Shown().left(field()->cursorPosition()));
        // Empty at the end of the text, where the width of a space stands in; the minimum of 1
        // keeps a character without width from getting an empty box.
        const QString character = Shown().mid(offset, 1);
        const QRect box(caret.center().x() + fromCaret, caret.top(),
                        std::max(1, metrics.horizontalAdvance(character.isEmpty() ? QStringLiteral(" ") : character)),
                        caret.height());
        return QRect(field()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint &point) const override { return field()->cursorPositionAt(field()->mapFromGlobal(point)); }
    // Moving the caret makes the field scroll to it, so the caret does not stay where it was.
    void scrollToSubstring(int start, int) override { field()->setCursorPosition(start); }

    // Editing.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override {
        if (!field()->isReadOnly()) {
            QString now = field()->text();
            now.replace(start, end - start, text);
            // setText() leaves the caret at the end of the field, so it is put behind the new text
            // afterwards: 2 characters put in at 4 leave it at 6.
            field()->setText(now);
            field()->setCursorPosition(start + static_cast<int>(text.size()));
        }
    }

private:
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
    // What a screen reader may read: nothing of a password.
    QString Shown() const { return field()->echoMode() == QLineEdit::Normal ? field()->text() : QString(); }
    // -2 is the screen readers' word for the caret.
    int Offset(int offset) const { return offset == -2 ? field()->cursorPosition() : offset; }
};

} // namespace

// Makes a new object at each call and keeps no hold on it; the caller takes it over.
QAccessibleInterface *MakeAccessibleLineEdit(QLineEdit *field) { return new AccessibleLineEdit(field); }

} // namespace stemning::ui
