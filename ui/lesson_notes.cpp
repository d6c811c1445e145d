/*
 * Holds a lesson's title and note and passes them between the menu, an editing dialog, a notes
 * window and a screen reader. LessonNotes owns the text: an edit or an opened lesson goes through
 * SetText, which stores it and lets Refresh bring the menu entry and the accessible description in
 * line. ShowWindow then copies the stored text into the notes window, so the text has to be stored
 * before it is shown. The two dialogs keep only what their own fields display.
 */
#include "lesson_notes.h"

#include "announcer.h"
#include "beside_window.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <utility>

namespace stemning::ui {
namespace {

const QString NotesCaption = QStringLiteral("Om lektionen");

// What a screen reader hears of a lesson when it opens.
QString Spoken(const LessonText &text) {
    QStringList parts;
    // Blank parts are dropped, so no stray separator is read out: title "Kvint" with note "Lyt"
    // gives "Om lektionen: Kvint. Lyt", and with an empty note "Om lektionen: Kvint".
    for (const QString &part : {text.title, text.note}) {
        if (!part.trimmed().isEmpty()) {
            parts << part.trimmed();
        }
    }
    return NotesCaption + QStringLiteral(": ") + parts.join(QStringLiteral(". "));
}

// Blocks until the dialog is answered. Cancel hands back the text it was given, which the caller's
// comparison then sees as no change.
LessonText AskForText(QWidget *owner, const LessonText &text) {
    LessonNotesEditor editor(owner, text);
    return editor.exec() == QDialog::Accepted ? editor.Text() : text;
}

} // namespace

LessonNotesWindow::LessonNotesWindow(QWidget *owner)
    : QDialog(owner), title_(new QLabel(this)), note_(new QLabel(this)) {
    setObjectName(QStringLiteral("OmLektionen"));
    setWindowTitle(NotesCaption);
    setModal(false);
    setFont(QApplication::font()); // text to read, not the designed window's 11 pixels
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    title_->setFont(heading);
    title_->setObjectName(QStringLiteral("lektionTitel"));
    note_->setObjectName(QStringLiteral("lektionNote"));
    for (QLabel *label : {title_, note_}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText); // a teacher's text, never markup
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    auto *close = new QPushButton(QStringLiteral("Luk"), this);
    close->setObjectName(QStringLiteral("btnLukLektion"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(note_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(320);
}

// Only fills the labels and fits the size; making the window itself visible is left to
// LessonNotes::ShowWindow. An empty title or note hides its label, so it takes no room in the
// layout.
void LessonNotesWindow::Show(const LessonText &text) {
    title_->setText(text.title);
    title_->setVisible(!text.title.isEmpty());
    note_->setText(text.note);
    note_->setVisible(!text.note.isEmpty());
    adjustSize();
}

QString LessonNotesWindow::Title() const { return title_->text(); }

QString LessonNotesWindow::Note() const { return note_->text(); }

LessonNotesEditor::LessonNotesEditor(QWidget *owner, const LessonText &text)
    : QDialog(owner), title_(new QLineEdit(text.title, this)), note_(new QPlainTextEdit(text.note, this)) {
    setObjectName(QStringLiteral("TitelOgNote"));
    setWindowTitle(QStringLiteral("Titel og note"));
    setFont(QApplication::font());
    title_->setObjectName(QStringLiteral("edtTitel"));
    note_->setObjectName(QStringLiteral("edtNote"));
    // Tab moves on to the buttons instead of being typed into the note, so the dialog can be
    // worked from the keyboard.
    note_->setTabChangesFocus(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Titel:"), title_);
    form->addRow(QStringLiteral("&Note til klassen:"), note_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 260);
}

// Trimming turns a text of blanks alone into an empty one, so that LessonText::Empty holds for it.
LessonText LessonNotesEditor::Text() const { return {title_->text().trimmed(), note_->toPlainText().trimmed()}; }

LessonNotes::LessonNotes(QWidget *window, Announcer *announcer)
    : QObject(window), owner_(window), announcer_(announcer),
      edit_(new QAction(QStringLiteral("Titel og note…"), this)), show_(new QAction(NotesCaption, this)),
      editText_(AskForText) {
    edit_->setObjectName(QStringLiteral("actTitelOgNote"));
    show_->setObjectName(QStringLiteral("actOmLektionen"));
    connect(edit_, &QAction::triggered, this, [this] {
        const LessonText edited = editText_(owner_, text_);
        if (edited != text_) {
            SetText(edited);
            // A notes window that is closed needs no update here, since ShowWindow fills it again
            // before it is next shown.
            if (window_ != nullptr && window_->isVisible()) {
                window_->Show(text_);
            }
        }
    });
    connect(show_, &QAction::triggered, this, [this] { ShowWindow(true); });
    Refresh();
}

// Leaves the notes window as it is; callers that want the new text shown there do so themselves.
void LessonNotes::SetText(const LessonText &text) {
    text_ = text;
    Refresh();
}

void LessonNotes::Opened(const LessonText &text) {
    SetText(text);
    if (text.Empty()) {
        // Closes the window a previous lesson may have left open, so its text does not stand
        // beside a setup that has none.
        if (window_ != nullptr) {
            window_->close();
        }
        return;
    }
    ShowWindow(false);
    announcer_->AnnounceWhenActive(Spoken(text));
}

void LessonNotes::ShowWindow(bool activate) {
    // Made on first use and kept: closing the dialog only hides it, so the pointer stays good for
    // the next lesson.
    if (window_ == nullptr) {
        window_ = new LessonNotesWindow(owner_);
    }
    window_->Show(text_);
    // Opened with a lesson, it stands beside the window and leaves the keyboard where it was;
    // from the menu, it takes the keyboard, so that a screen reader reads it.
    window_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    // Placed only when it is about to appear, so a window the user has moved stays put when
    // another lesson opens. Show has already fitted its size by then.
    if (!window_->isVisible()) {
        PlaceBeside(*window_, *owner_);
    }
    // The attribute above takes effect as the window is shown, so it must be set before this call.
    window_->show();
    if (activate) {
        window_->raise();
        window_->activateWindow();
    }
}

void LessonNotes::Refresh() {
    // A copy is changed, so the accessible description below still gets the title with single
    // ampersands: "Dur & mol" becomes "Dur && mol" for the menu only.
    QString title = text_.title;
    title.replace(u'&', QStringLiteral("&&")); // shown as written, not as a key
    show_->setText(title.isEmpty() ? NotesCaption : NotesCaption + QStringLiteral(": ") + title);
    show_->setEnabled(!text_.Empty());
    owner_->setAccessibleDescription(text_.title.isEmpty() ? QString() : QStringLiteral("Lektion: ") + text_.title);
}

} // namespace stemning::ui
