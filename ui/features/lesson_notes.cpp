#include "lesson_notes.h"
#include "tr.h"

#include "announcer.h"
#include "beside_window.h"
#include "widgets.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace stemning::ui {
namespace {

QString NotesCaption() { return Tr("Om lektionen"); }

// How much of a title names the lesson in the menu, the heading and the window's
// description, and how much of a note a screen reader hears as the lesson opens.
constexpr int MenuTitleLength = 60;
constexpr int NoteWidth = 320;
constexpr int HeadingLength = 160;
constexpr int SpokenNoteLength = 500;

// The note's field as tall as its text at the window's width, up to 20 lines; a longer note
// scrolls. Only the start of a long note is measured.
int NoteHeight(const QPlainTextEdit &field, const QString &note) {
    const QFontMetrics metrics(field.font());
    const int margin = 2 * static_cast<int>(field.document()->documentMargin()) + 2 * field.frameWidth();
    const int width = NoteWidth - margin;
    const int text = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, note.left(4000)).height();
    return std::min(text + metrics.lineSpacing() / 2, 20 * metrics.lineSpacing()) + margin;
}

// What a screen reader hears of a lesson when it opens.
QString Spoken(const LessonText &text) {
    QStringList parts;
    for (const QString &part : {Shortened(text.title, HeadingLength), Shortened(text.note, SpokenNoteLength)}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return NotesCaption() + QStringLiteral(": ") + parts.join(QStringLiteral(". "));
}

LessonText AskForText(QWidget *owner, const LessonText &text) {
    LessonNotesEditor editor(owner, text);
    ReturnKeyboardOnClose(editor, *owner);
    return editor.exec() == QDialog::Accepted ? editor.Text() : text;
}

} // namespace

LessonNotesWindow::LessonNotesWindow(QWidget *owner)
    : QDialog(owner), title_(new QLabel(this)), note_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("OmLektionen"));
    setWindowTitle(NotesCaption());
    setModal(false);
    setFont(QApplication::font()); // text to read, not the designed window's 11 pixels
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    title_->setFont(heading);
    title_->setObjectName(QStringLiteral("lektionTitel"));
    note_->setObjectName(QStringLiteral("lektionNote"));
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText); // a teacher's text, never markup
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    note_->setReadOnly(true);
    note_->setFrameShape(QFrame::NoFrame);
    QPalette plain = note_->palette();
    plain.setColor(QPalette::Base, plain.color(QPalette::Window)); // it reads as text, not as a field
    note_->setPalette(plain);
    auto *close = new QPushButton(Tr("Luk"), this);
    close->setObjectName(QStringLiteral("btnLukLektion"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(note_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(NoteWidth + layout->contentsMargins().left() + layout->contentsMargins().right());
}

void LessonNotesWindow::Show(const LessonText &text) {
    title_->setText(Shortened(text.title, HeadingLength));
    title_->setVisible(!text.title.isEmpty());
    note_->setPlainText(text.note);
    note_->setVisible(!text.note.isEmpty());
    note_->setFixedHeight(NoteHeight(*note_, text.note));
    adjustSize();
}

QString LessonNotesWindow::Title() const { return title_->text(); }

QString LessonNotesWindow::Note() const { return note_->toPlainText(); }

LessonNotesEditor::LessonNotesEditor(QWidget *owner, const LessonText &text)
    : QDialog(owner), title_(new QLineEdit(text.title, this)), note_(new QPlainTextEdit(text.note, this)) {
    setObjectName(QStringLiteral("TitelOgNote"));
    setWindowTitle(Tr("Titel og note"));
    setFont(QApplication::font());
    title_->setObjectName(QStringLiteral("edtTitel"));
    note_->setObjectName(QStringLiteral("edtNote"));
    note_->setTabChangesFocus(true);
    auto *form = new QFormLayout;
    form->addRow(Tr("&Titel:"), title_);
    form->addRow(Tr("&Note til klassen:"), note_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 260);
}

LessonText LessonNotesEditor::Text() const { return {title_->text().trimmed(), note_->toPlainText().trimmed()}; }

LessonNotes::LessonNotes(QWidget *window, Announcer *announcer)
    : QObject(window), owner_(window), announcer_(announcer),
      edit_(new QAction(Tr("Titel og note…"), this)), show_(new QAction(NotesCaption(), this)),
      editText_(AskForText) {
    edit_->setObjectName(QStringLiteral("actTitelOgNote"));
    show_->setObjectName(QStringLiteral("actOmLektionen"));
    connect(edit_, &QAction::triggered, this, [this] {
        const LessonText edited = editText_(owner_, text_);
        if (edited != text_) {
            SetText(edited);
            if (window_ != nullptr && window_->isVisible()) {
                window_->Show(text_);
            }
        }
    });
    connect(show_, &QAction::triggered, this, [this] { ShowWindow(true); });
    Refresh();
}

void LessonNotes::SetText(const LessonText &text) {
    text_ = text;
    Refresh();
}

void LessonNotes::Opened(const LessonText &text) {
    SetText(text);
    if (text.Empty()) {
        if (window_ != nullptr) {
            window_->close();
        }
        return;
    }
    ShowWindow(false);
    announcer_->AnnounceWhenActive(Spoken(text));
}

void LessonNotes::ShowWindow(bool activate) {
    if (window_ == nullptr) {
        window_ = new LessonNotesWindow(owner_);
        ReturnKeyboardOnClose(*window_, *owner_);
    }
    window_->Show(text_);
    // Opened with a lesson, it stands beside the window and leaves the keyboard where it was;
    // from the menu, it takes the keyboard, so that a screen reader reads it.
    window_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (!window_->isVisible()) {
        PlaceBeside(*window_, *owner_);
    }
    window_->show();
    if (activate) {
        window_->raise();
        window_->activateWindow();
    }
}

void LessonNotes::Refresh() {
    const QString named = Shortened(text_.title, MenuTitleLength);
    QString title = named;
    title.replace(u'&', QStringLiteral("&&")); // shown as written, not as a key
    show_->setText(title.isEmpty() ? NotesCaption() : NotesCaption() + QStringLiteral(": ") + title);
    show_->setEnabled(!text_.Empty());
    owner_->setAccessibleDescription(named.isEmpty() ? QString() : Tr("Lektion: ") + named);
}

} // namespace stemning::ui
