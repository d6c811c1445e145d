#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace stemning::ui {

class Announcer;

// What a teacher writes for the class: a lesson's title and note.
struct LessonText {
    QString title;
    QString note;
    bool Empty() const { return title.isEmpty() && note.isEmpty(); }
    bool operator==(const LessonText &) const = default;
};

// "Om lektionen": a small window beside the main window that shows a lesson's title and note.
class LessonNotesWindow : public QDialog {
    Q_OBJECT

public:
    explicit LessonNotesWindow(QWidget *owner);
    void Show(const LessonText &text);
    QString Title() const;
    QString Note() const;

private:
    QLabel *title_;
    QPlainTextEdit *note_;
};

// "Titel og note…": where the title and the note of the setup are written before it is saved.
class LessonNotesEditor : public QDialog {
    Q_OBJECT

public:
    LessonNotesEditor(QWidget *owner, const LessonText &text);
    LessonText Text() const;

private:
    QLineEdit *title_;
    QPlainTextEdit *note_;
};

// The lesson's title and note in the window: the menu's "Titel og note…" and "Om lektionen",
// the notes window that opens with a lesson, what a screen reader hears of them, and the
// window's accessible description, which names the lesson. The window hands in the text of
// the setup it applied and asks for the text to save with its setup.
class LessonNotes : public QObject {
    Q_OBJECT

public:
    LessonNotes(QWidget *window, Announcer *announcer);

    // The menu's entries: "Titel og note…", and "Om lektionen" (with the title, when there is
    // one), which is off while the setup has neither title nor note.
    QAction *EditAction() const { return edit_; }
    QAction *ShowAction() const { return show_; }

    const LessonText &Text() const { return text_; }
    // The text of a setup the window took on (reset, say): shown nowhere.
    void SetText(const LessonText &text);
    // The text of a lesson just opened: the notes window shows it beside the window, without
    // taking the keyboard, and a screen reader hears it once.
    void Opened(const LessonText &text);
    // The notes window, once it has been made.
    LessonNotesWindow *Window() const { return window_; }

    // Replaces the editor dialog (tests answer it themselves): the text to keep, or the old one.
    using EditText = std::function<LessonText(QWidget *owner, const LessonText &text)>;
    void SetEditor(EditText edit) { editText_ = std::move(edit); }

private:
    void ShowWindow(bool activate);
    void Refresh();

    QWidget *owner_;
    Announcer *announcer_;
    QAction *edit_;
    QAction *show_;
    LessonNotesWindow *window_ = nullptr;
    LessonText text_;
    EditText editText_;
};

} // namespace stemning::ui
