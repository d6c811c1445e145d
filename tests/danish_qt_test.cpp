// Qt's own texts in Danish, as the program loads them: the file dialog, its question before
// replacing a file, message-box buttons and the vibrato field's edit menu.
#include "danish_qt.h"
#include "support/window_fixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace stemning {
namespace {

class DanishQt : public testing::WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui::LoadDanishQtTexts()) << "qtbase_da.qm is not installed";
        WindowTest::SetUp();
    }
};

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
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    const QStringList buttons = Texts(dialog.findChild<QDialogButtonBox *>()->buttons());
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Annuller"), QStringLiteral("Gem")}));
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        labels << label->text().remove(u'&');
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Filnavn:"))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("File name:")));
    // The question Qt's dialog asks before it replaces a file.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(QStringLiteral("tone.wav"));
    EXPECT_EQ(question.toStdString(), "tone.wav findes allerede.\nVil du erstatte den?");
    dialog.close();
}

TEST_F(DanishQt, MessageButtonsAndTheFieldsEditMenuAreDanish) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("stemning"), QStringLiteral("x"), QMessageBox::Yes | QMessageBox::No |
                                                                                        QMessageBox::Cancel);
    EXPECT_EQ(Texts(box.buttons()), (QStringList{QStringLiteral("Annuller"), QStringLiteral("Ja"), QStringLiteral("Nej")}));
    std::unique_ptr<QMenu> menu(Get<QLineEdit>("edtFREK")->createStandardContextMenu());
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            entries << action->text().remove(u'&').section(u'\t', 0, 0);
        }
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Fortryd"), QStringLiteral("Omgør"), QStringLiteral("Klip"),
                                    QStringLiteral("Kopiér"), QStringLiteral("Sæt ind"), QStringLiteral("Slet"),
                                    QStringLiteral("Markér alt")}));
}

} // namespace
} // namespace stemning
