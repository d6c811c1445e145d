// Qt's own texts in Danish, as the program loads them: the file dialog, its question before
// replacing a file, message-box buttons and the vibrato field's edit menu.
#include "catalogue.h"
#include "qt_language.h"
#include "file_dialogs.h"
#include "support/processes.h"
#include "support/window_fixture.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTreeView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <fstream>

namespace stemning {
namespace {

// Qt's Danish texts are loaded before WindowTest's own SetUp runs, so that whatever it and the
// test bodies create afterwards takes its words from them.
class DanishQt : public testing::WindowTest {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and keeps the test body from running, so a
        // machine without Qt's Danish file gives one clear message instead of a row of wrong
        // texts.
        ASSERT_TRUE(ui::UseLanguageInQt(text::Danish)) << "qtbase_da.qm is not installed";
        WindowTest::SetUp();
    }
};

// Gives the buttons' texts without the ampersand that marks the access key, so "&Gem" becomes
// "Gem". They are sorted because a button box orders its buttons by the platform's style.
QStringList Texts(const QList<QAbstractButton *> &buttons) {
    QStringList texts;
    for (QAbstractButton *button : buttons) {
        texts << button->text().remove(u'&');
    }
    texts.sort();
    return texts;
}

TEST_F(DanishQt, TheSaveDialogAndItsReplaceQuestionAreDanish) {
    QFileDialog dialog(form_.get(), QStringLiteral("Gem tonen som WAV-fil"));
    // A native dialog would have no Qt child widgets for findChild to look in.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode decides the accepting button's text: "Gem" is expected below, where an opening
    // dialog would have another word.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    const QStringList buttons = Texts(dialog.findChild<QDialogButtonBox *>()->buttons());
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Annuller"), QStringLiteral("Gem")}));
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        labels << label->text().remove(u'&');
    }
    // The list's contains compares whole entries, so the label must be exactly "Filnavn:" once its
    // ampersand is gone. On failure all the labels are printed, parted by bars.
    EXPECT_TRUE(labels.contains(QStringLiteral("Filnavn:"))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("File name:")));
    // The question Qt's dialog asks before it replaces a file.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(QStringLiteral("tone.wav"));
    // translate gives back its English source when it finds no translation for the context and
    // text, so a missing entry shows here as a plain mismatch.
    EXPECT_EQ(question.toStdString(), "tone.wav findes allerede.\nVil du erstatte den?");
    dialog.close();
}

TEST_F(DanishQt, MessageButtonsAndTheFieldsEditMenuAreDanish) {
    // The box is never shown, as its standard buttons have their texts from construction.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("stemning"), QStringLiteral("x"), QMessageBox::Yes | QMessageBox::No |
                                                                                        QMessageBox::Cancel);
    EXPECT_EQ(Texts(box.buttons()), (QStringList{QStringLiteral("Annuller"), QStringLiteral("Ja"), QStringLiteral("Nej")}));
    // The caller owns the menu that createStandardContextMenu makes, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(Get<QLineEdit>("edtFREK")->createStandardContextMenu());
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            // An entry's text may carry its shortcut after a tab: "&Fortryd\tCtrl+Z" is cut to
            // "Fortryd".
            entries << action->text().remove(u'&').section(u'\t', 0, 0);
        }
    }
    // These entries are not sorted, so the order of the menu is checked along with the words.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Fortryd"), QStringLiteral("Omgør"), QStringLiteral("Klip"),
                                    QStringLiteral("Kopiér"), QStringLiteral("Sæt ind"), QStringLiteral("Slet"),
                                    QStringLiteral("Markér alt")}));
}

// On a machine whose locale is not Danish, the file dialog still names the lesson's type in
// Danish and writes its date as Danish does. The dialog reads the types from a MIME database
// that holds the package's type alone, as the package installs it.
TEST_F(DanishQt, TheFileDialogGivesTypesAndDatesInDanishWhateverTheLocale) {
    // The last date check needs the system's format to differ from the Danish one, which it cannot
    // do on a Danish machine.
    if (QLocale::system().language() == QLocale::Danish) {
        GTEST_SKIP() << "the machine's locale is Danish already";
    }
    testing::TemporaryFolder data, lessons;
    const std::filesystem::path packages = data.Path() / "mime" / "packages";
    std::filesystem::create_directories(packages);
    std::filesystem::copy_file(STEMNING_MIME_XML, packages / "dk.quorvale.Stemning.xml");
    // The tool reads the XML files in the packages folder and writes the database beside it, so
    // the copy must be in place first.
    ASSERT_EQ(testing::RunToEnd({"update-mime-database", (data.Path() / "mime").string()}), 0);
    // This replaces the whole list of data folders, and must come before the dialog looks up a
    // file's type.
    setenv("XDG_DATA_DIRS", data.Path().c_str(), 1);
    ui::UseLanguageInQt(text::Danish);

    const std::filesystem::path lesson = lessons.Path() / "lektion.stemning";
    // The stream is a temporary that closes at the end of the statement, so no later write can
    // move the modification time set below.
    std::ofstream(lesson) << "{}";
    const QDateTime modified(QDate(2026, 3, 5), QTime(14, 7));
    QFile file(QString::fromStdString(lesson.string()));
    // setFileTime works on an open file. ReadWrite keeps the content that is there.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(form_.get(), QStringLiteral("Åbn opsætning"), QString::fromStdString(lessons.Path().string()),
                       QStringLiteral("Stemning-opsætning (*.stemning)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ui::ShowDatesInDanish(dialog);
    dialog.show();
    const auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *listed = view->model();
    QModelIndex row;
    // Qt's file model reads a folder in the background, so the row turns up some time after show.
    // Waiting runs the event loop until it does, and the assertion stops the test before an
    // invalid row is used.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndexList found = listed->match(listed->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                                    QStringLiteral("lektion.stemning"), 1, Qt::MatchExactly);
        if (!found.isEmpty()) {
            row = found.first();
        }
        return row.isValid();
    }));
    // In Qt's file model column 0 is the name, 1 the size, 2 the type and 3 the date.
    EXPECT_EQ(listed->index(row.row(), 2, row.parent()).data().toString().toStdString(), "Stemning-opsætning");
    const QString date = listed->index(row.row(), 3, row.parent()).data().toString();
    EXPECT_EQ(date, QLocale(QLocale::Danish, QLocale::Denmark).toString(modified, QLocale::ShortFormat));
    // The literal start pins day before month with two digits each, for 5 March, independently of
    // what QLocale gave above.
    EXPECT_TRUE(date.startsWith(QStringLiteral("05.03."))) << date.toStdString();
    EXPECT_NE(date, QLocale::system().toString(modified, QLocale::ShortFormat));
    dialog.close();
}

} // namespace
} // namespace stemning
