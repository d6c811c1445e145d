// A lesson's title and note reach the class: shown beside the window when the lesson opens,
// heard by a screen reader, named in the menu and the window's description, and written by the
// teacher with "Titel og note…" before the setup is saved.
#include "announcer.h"
#include "lesson_notes.h"
#include "setup_file.h"
#include "support/processes.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <filesystem>
#include <fstream>

namespace stemning {
namespace {

namespace fs = std::filesystem;

class LessonNotes : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        WaitForStartup();
    }

    // A lesson file with this title and note, opened as from the menu.
    bool Open(const QString &title, const QString &note) {
        lesson::Setup setup;
        setup.sine[2] = 33;
        setup.title = title.toStdString();
        setup.note = note.toStdString();
        const fs::path path = folder_.Path() / "lektion.stemning";
        std::ofstream(path, std::ios::binary) << lesson::WriteSetup(setup);
        return form_->OpenSetupFile(QString::fromStdString(path.string()));
    }

    // What the screen reader's notification says once the event loop has shown it.
    QString Announced() const {
        auto *announcer = form_->findChild<ui::Announcer *>();
        return QTest::qWaitFor([&] { return announcer->isVisible(); }, 3000) ? announcer->accessibleName() : QString();
    }

    QAction *Entry(const char *name) const { return form_->findChild<QAction *>(QString::fromLatin1(name)); }

    testing::TemporaryFolder folder_;
};

TEST_F(LessonNotes, AnOpenedLessonShowsItsTitleAndNoteBesideTheWindowAndIsHeard) {
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(Open(QStringLiteral("Firkanten bygget af fem deltoner"),
                     QStringLiteral("Tilføj de næste ulige deltoner & hør klangen.")));
    auto *notes = form_->findChild<ui::LessonNotesWindow *>();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->windowTitle().toStdString(), "Om lektionen");
    EXPECT_EQ(notes->Title().toStdString(), "Firkanten bygget af fem deltoner");
    EXPECT_EQ(notes->Note().toStdString(), "Tilføj de næste ulige deltoner & hør klangen.");
    // Beside the window where the screen has room for it, always on the screen, and the
    // keyboard stays where it was.
    const QRect screen = form_->screen()->availableGeometry();
    const bool room = screen.right() - form_->frameGeometry().right() > notes->frameGeometry().width() ||
                      form_->frameGeometry().left() - screen.left() > notes->frameGeometry().width();
    if (room) {
        EXPECT_FALSE(notes->frameGeometry().intersects(form_->frameGeometry()));
    }
    EXPECT_TRUE(screen.contains(notes->frameGeometry()));
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(Announced().toStdString(),
              "Om lektionen: Firkanten bygget af fem deltoner. Tilføj de næste ulige deltoner & hør klangen.");
    // The menu names the lesson, and so does the window's description.
    EXPECT_TRUE(Entry("actOmLektionen")->isEnabled());
    EXPECT_EQ(Entry("actOmLektionen")->text().toStdString(), "Om lektionen: Firkanten bygget af fem deltoner");
    EXPECT_EQ(form_->accessibleDescription().toStdString(), "Lektion: Firkanten bygget af fem deltoner");
    // Closed, the menu opens it again.
    notes->close();
    Entry("actOmLektionen")->trigger();
    EXPECT_TRUE(notes->isVisible());
}

TEST_F(LessonNotes, ALessonWithoutTitleOrNoteShowsNothing) {
    ASSERT_TRUE(Open(QString(), QString()));
    EXPECT_EQ(form_->findChild<ui::LessonNotesWindow *>(), nullptr);
    EXPECT_FALSE(Entry("actOmLektionen")->isEnabled());
    EXPECT_EQ(Entry("actOmLektionen")->text().toStdString(), "Om lektionen");
    EXPECT_EQ(form_->accessibleDescription().toStdString(), "");
    // After a lesson with notes, one without closes them.
    ASSERT_TRUE(Open(QStringLiteral("Svævning"), QString()));
    ASSERT_TRUE(Open(QString(), QString()));
    EXPECT_FALSE(form_->findChild<ui::LessonNotesWindow *>()->isVisible());
}

// The teacher writes the title and the note, and "Gem opsætning…" saves them with the setup,
// under a name taken from the title.
TEST_F(LessonNotes, WrittenBeforeTheSaveTheyAreSavedWithTheSetup) {
    form_->Notes().SetEditor([](QWidget *, const ui::LessonText &old) {
        EXPECT_TRUE(old.Empty());
        return ui::LessonText{QStringLiteral("Øvelse 2: kvinten"), QStringLiteral("Lyt efter svævningen.")};
    });
    Entry("actTitelOgNote")->trigger();
    const fs::path saved = folder_.Path() / "gemt.stemning";
    form_->SetSaveFileChooser([&](const QString &, const QString &suggested, const QString &) {
        EXPECT_EQ(suggested.toStdString(), "øvelse-2-kvinten.stemning");
        return QString::fromStdString(saved.string());
    });
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    const lesson::ReadOutcome read = lesson::ReadSetupFile(saved.string());
    ASSERT_TRUE(read.setup);
    EXPECT_EQ(read.setup->title, "Øvelse 2: kvinten");
    EXPECT_EQ(read.setup->note, "Lyt efter svævningen.");
    EXPECT_EQ(Entry("actOmLektionen")->text().toStdString(), "Om lektionen: Øvelse 2: kvinten");
}

// A title or note of half a MiB (a file made by a program, not a teacher) opens like any other: the
// title is cut with "…" where it names the lesson, and the note stays whole.
TEST_F(LessonNotes, AHugeTitleIsCutWhereItNamesTheLessonAndAHugeNoteStaysWhole) {
    const QString word = QStringLiteral("svævning ");
    const QString huge = word.repeated(45000); // 450 kB each, so that the file stays within 1 MiB
    ASSERT_TRUE(Open(huge, huge));
    QApplication::processEvents();
    auto *notes = form_->findChild<ui::LessonNotesWindow *>();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Note(), huge) << "the note is shown whole";
    const QString entry = Entry("actOmLektionen")->text();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("Om lektionen: svævning svævning"))) << entry.left(100).toStdString();
    EXPECT_TRUE(entry.endsWith(QStringLiteral("…")));
    EXPECT_LE(entry.size(), 80);
    EXPECT_LE(notes->Title().size(), 200);
    EXPECT_TRUE(notes->Title().endsWith(QStringLiteral("…")));
    EXPECT_LE(form_->accessibleDescription().size(), 100);
    // Nothing of the lesson is lost: saved again, it holds the whole title and note.
    const fs::path saved = folder_.Path() / "igen.stemning";
    form_->SetSaveFileChooser([&](const QString &, const QString &, const QString &) {
        return QString::fromStdString(saved.string());
    });
    Entry("actGemOpsaetning")->trigger();
    const lesson::ReadOutcome read = lesson::ReadSetupFile(saved.string());
    ASSERT_TRUE(read.setup) << read.problem.Said();
    EXPECT_EQ(QString::fromStdString(read.setup->title), huge);
    EXPECT_EQ(QString::fromStdString(read.setup->note), huge);
    // The notes window keeps to the screen.
    EXPECT_TRUE(form_->screen()->availableGeometry().contains(notes->frameGeometry()));
}

// The editor itself: the fields hold the old text, and what is typed comes back trimmed.
TEST_F(LessonNotes, TheEditorShowsTheOldTextAndGivesBackWhatIsTyped) {
    ui::LessonNotesEditor editor(form_.get(), {QStringLiteral("Gammel"), QStringLiteral("Gammel note")});
    auto *title = editor.findChild<QLineEdit *>(QStringLiteral("edtTitel"));
    auto *note = editor.findChild<QPlainTextEdit *>(QStringLiteral("edtNote"));
    EXPECT_EQ(title->text().toStdString(), "Gammel");
    EXPECT_EQ(note->toPlainText().toStdString(), "Gammel note");
    title->setText(QStringLiteral("  Ny titel "));
    note->setPlainText(QStringLiteral("Første linje.\nAnden linje.\n\n"));
    const ui::LessonText text = editor.Text();
    EXPECT_EQ(text.title.toStdString(), "Ny titel");
    EXPECT_EQ(text.note.toStdString(), "Første linje.\nAnden linje.");
}

} // namespace
} // namespace stemning
