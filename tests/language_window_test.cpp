// The window in each language: English captions that fit the designed controls (also in high
// contrast), every text through the catalogue (the test catalogue leaves none unmarked), and the
// menu's "Sprog" switching the running window and remembering the choice.
#include "catalogue.h"
#include "harmonics_view.h"
#include "language_switch.h"
#include "lesson_notes.h"
#include "qt_language.h"
#include "remembered_choices.h"
#include "support/processes.h"
#include "support/window_fixture.h"
#include "window_again.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleOptionButton>

#include <filesystem>
#include <map>
#include <set>

namespace stemning {
namespace {

using testing::WindowTest;

// What of a control's text does not fit it, or "" when all of it does.
std::string Clipped(QWidget *control) {
    // Buttons and check boxes are measured against the rectangle their style leaves for the text,
    // group boxes against their own width. A label, slider or other kind of control passes through
    // the branches untouched and gives "", so an empty answer for one of those is no measurement.
    const QString name = control->objectName();
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.rect = button->rect();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The font metrics take the string literally: an "&" marking a shortcut would be counted
        // as a character too, so such a caption measures a little wider than it is drawn.
        if (button->fontMetrics().boundingRect(button->text()).width() > contents.width()) {
            return name.toStdString() + " \"" + button->text().toStdString() + "\"";
        }
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.rect = box->rect();
        // This rectangle is what remains beside the tick box, not the whole width of the control,
        // so a caption that would fit box->rect() can still be reported.
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        if (box->fontMetrics().horizontalAdvance(box->text()) > contents.width()) {
            return name.toStdString() + " \"" + box->text().toStdString() + "\"";
        }
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        // The title must leave 8 pixels of the frame's width over: a title 100 pixels wide passes
        // in a frame of 108 and is reported in one of 107.
        if (frame->fontMetrics().horizontalAdvance(frame->title()) + 8 > frame->width()) {
            return name.toStdString() + " \"" + frame->title().toStdString() + "\"";
        }
    }
    return {};
}

// LayoutIn fills this with names copied out of the form, so that a Layout can still be compared
// after its form is gone. The set keeps a pair once and lets an English overlap be looked up among
// the Danish ones.
struct Layout {
    std::vector<std::string> clipped;
    std::set<std::pair<QString, QString>> overlaps; // a visible label over another visible control
    std::vector<std::string> outside;               // a visible control not wholly in the window
};

// The designed window's own controls as laid out in `language`, in high contrast or not.
Layout LayoutIn(std::string_view language, bool highContrast) {
    // The language and a fresh module state come before the constructor, so that the form is built
    // in this language and not from what an earlier form left behind.
    ui::UseLanguageInQt(language);
    ui::Module() = ui::MainState{};
    ui::TForm1 form;
    form.show();
    if (highContrast) {
        form.findChild<QAction *>(QStringLiteral("actHojKontrast"))->setChecked(true);
    }
    // The event loop must run before anything is measured, or layout and style changes still in
    // the queue would be missing from the rectangles.
    QTest::qWait(20);
    Layout layout;
    std::vector<QWidget *> shown;
    for (QWidget *w : form.findChildren<QWidget *>()) {
        // Widgets in a window of their own are left out, since their places do not relate to the
        // form's, and so are nameless ones, which the report could not identify.
        if (w->window() == &form && w->isVisible() && !w->objectName().isEmpty()) {
            shown.push_back(w);
        }
    }
    for (QWidget *w : shown) {
        if (const std::string clipped = Clipped(w); !clipped.empty()) {
            layout.clipped.push_back(clipped);
        }
        // Places are mapped to the form's coordinates because a control's own position is relative
        // to its parent; controls in different group boxes could not be compared otherwise.
        const QRect place(w->mapTo(&form, QPoint(0, 0)), w->size());
        if (!form.rect().contains(place)) {
            layout.outside.push_back(w->objectName().toStdString());
        }
        // Past this point w is a label: two buttons over each other, for example, are not
        // recorded.
        if (qobject_cast<QLabel *>(w) == nullptr) {
            continue;
        }
        for (QWidget *other : shown) {
            const QRect there(other->mapTo(&form, QPoint(0, 0)), other->size());
            // A label inside a frame always meets that frame and its own parent, which is no
            // overlap worth reporting. Two labels that meet are recorded twice, once in each
            // order, in both languages alike.
            if (other != w && qobject_cast<QGroupBox *>(other) == nullptr && other != w->parentWidget() &&
                place.intersects(there)) {
                layout.overlaps.insert({w->objectName(), other->objectName()});
            }
        }
    }
    // High contrast goes off through the same action while the form still exists, and Danish comes
    // back after it, so that neither setting carries over into the next call.
    if (highContrast) {
        form.findChild<QAction *>(QStringLiteral("actHojKontrast"))->setChecked(false);
    }
    ui::UseLanguageInQt(text::Danish);
    return layout;
}

TEST(WindowInEnglish, EveryCaptionFitsItsControlAndNoTextCoversAnotherControl) {
    // Choices remembered from another test could change how the forms look, so they are cleared
    // here, and again at the end so that this test leaves none.
    QSettings(ui::RememberedChoicesFile(), QSettings::IniFormat).clear();
    for (const bool highContrast : {false, true}) {
        SCOPED_TRACE(highContrast ? "high contrast" : "designed colours");
        // Both languages are laid out with the same contrast setting, so a difference between the
        // two results comes from the captions and not from the colours or fonts.
        const Layout danish = LayoutIn(text::Danish, highContrast);
        const Layout english = LayoutIn("en", highContrast);
        // The streamed front() is evaluated only when the expectation fails, which is when the
        // vector has an element; on an empty vector it would be undefined.
        EXPECT_TRUE(danish.clipped.empty()) << danish.clipped.front();
        EXPECT_TRUE(english.clipped.empty()) << english.clipped.front();
        EXPECT_TRUE(english.outside.empty()) << english.outside.front();
        // The design's own overlaps (a readout on its slider's frame) may stay; English adds none.
        for (const auto &[label, control] : english.overlaps) {
            EXPECT_TRUE(danish.overlaps.count({label, control}) == 1)
                << label.toStdString() << " covers " << control.toStdString();
        }
    }
    QSettings(ui::RememberedChoicesFile(), QSettings::IniFormat).clear();
}

// Every text a user can see or hear of `widget`: its own and what a screen reader is told.
QStringList TextsOf(QWidget *widget) {
    QStringList texts = {widget->windowTitle(), widget->toolTip(), widget->accessibleName(),
                         widget->accessibleDescription()};
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        texts << label->text();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        texts << button->text();
    }
    if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
        texts << frame->title();
    }
    // The interface is asked as well as the widget because Qt can derive a spoken name from
    // elsewhere, such as a caption or a label's buddy. The same text may therefore be listed
    // twice. A widget without an interface just adds nothing here.
    if (QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget)) {
        texts << spoken->text(QAccessible::Name) << spoken->text(QAccessible::Description)
              << spoken->text(QAccessible::Value);
    }
    return texts;
}

// A text with words that the catalogue did not give: no ⟦ in it, and letters beyond units.
bool Unmarked(const QString &text) {
    // One ⟦ anywhere clears the whole text, so a caption put together from a catalogue text and a
    // number passes.
    if (text.contains(u'⟦')) {
        return false;
    }
    QString words = text;
    // Everything but Unicode letters is dropped, so æ, ø and å count as words. "440,0" leaves
    // nothing and passes, while "Tone 2" leaves "Tone" and is reported.
    words.remove(QRegularExpression(QStringLiteral("[^\\p{L}]")));
    return !words.isEmpty();
}

// Keeps the test catalogue in use for as long as the fixture's window lives: it is chosen before
// the base class makes the window and replaced by Danish after the base class has taken it down,
// so that later tests in the process start in Danish.
class WindowInTestCatalogue : public WindowTest {
protected:
    void SetUp() override {
        ui::UseLanguageInQt(text::PseudoLanguageCode);
        WindowTest::SetUp();
        WaitForStartup();
    }
    void TearDown() override {
        WindowTest::TearDown();
        ui::UseLanguageInQt(text::Danish);
    }

    // The unmarked texts of every visible widget of every open window.
    static QStringList UnmarkedTexts() {
        QStringList found;
        // Going through the top-level widgets includes companion windows that a test has opened,
        // without naming them.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) {
                continue;
            }
            QList<QWidget *> widgets = window->findChildren<QWidget *>();
            // findChildren leaves out the window itself, whose title would then go unchecked.
            widgets.prepend(window);
            for (QWidget *w : widgets) {
                if (!w->isVisible()) {
                    continue;
                }
                for (const QString &text : TextsOf(w)) {
                    if (Unmarked(text)) {
                        found << w->objectName() + u'=' + text;
                    }
                }
            }
        }
        // A companion window with the form as its parent is reached twice, as a top-level widget
        // and among the form's children, so its texts can be found twice.
        found.removeDuplicates();
        return found;
    }
};

TEST_F(WindowInTestCatalogue, NoTextOfTheWindowItsMenuOrItsCompanionsBypassesTheCatalogue) {
    EXPECT_EQ(UnmarkedTexts(), QStringList()) << "the window";
    QStringList menu = MenuOpenedBy([this] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 600), form_->mapToGlobal(QPoint(10, 600)));
        QApplication::sendEvent(form_.get(), &event);
    });
    menu.removeIf([](const QString &entry) { return entry.contains(QStringLiteral("Eksempler/")); }); // lessons' own titles
    // Only offending entries stay in the list, so an empty list is the pass and a failure prints
    // the entries at fault. Separators appear as empty strings.
    menu.removeIf([](const QString &entry) { return entry.isEmpty() || !Unmarked(entry); });
    EXPECT_EQ(menu, QStringList()) << "the menu";
    for (const char *open : {"actVisDeltonerne", "actOmLektionen"}) {
        SCOPED_TRACE(open);
        if (QAction *action = form_->findChild<QAction *>(QString::fromLatin1(open))) {
            action->trigger();
        } else {
            // A missing action is recorded as a failure without ending the test, so the other
            // action and the preset below are still tried.
            ADD_FAILURE() << "no action " << open;
        }
        QTest::qWait(50);
        EXPECT_EQ(UnmarkedTexts(), QStringList());
    }
    QTest::keyClick(form_->findChild<QWidget *>(QStringLiteral("btnSavtak")), Qt::Key_Space);
    // Refresh is called directly, so that the check does not depend on when the view would update
    // by itself.
    form_->Harmonics().Refresh();
    QTest::qWait(20);
    EXPECT_EQ(UnmarkedTexts(), QStringList()) << "after a preset, with the harmonics view open";
}

TEST_F(WindowTest, SprogSwitchesTheRunningWindowKeepsItsSetupAndIsRemembered) {
    QSettings(ui::RememberedChoicesFile(), QSettings::IniFormat).clear();
    // The preset moves the setup away from its starting values; otherwise a new window that had
    // lost the setup would still compare equal to `before`.
    QTest::keyClick(Get<QWidget>("btnSavtak"), Qt::Key_Space);
    const lesson::Setup before = form_->CurrentSetup();
    QStringList languages = MenuOpenedBy([this] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 600), form_->mapToGlobal(QPoint(10, 600)));
        QApplication::sendEvent(form_.get(), &event);
    });
    languages = languages.filter(QStringLiteral("Sprog/"));
    EXPECT_EQ(languages, (QStringList{QStringLiteral("Sprog/Dansk"), QStringLiteral("Sprog/English")}));

    // The spy must be connected before the action is triggered, and it listens to this first
    // window alone, so the switch back to Danish further down is not counted by it.
    QSignalSpy switched(form_.get(), &ui::TForm1::LanguageSwitched);
    form_->findChild<QAction *>(QStringLiteral("actSprog_en"))->trigger();
    ASSERT_EQ(switched.count(), 1);
    // The action only signals the switch; the test itself has WindowAgain make the new window.
    // form_ gives up its pointer first, so assigning the result deletes nothing, and `old` must
    // not be used after the call, which has taken ownership.
    ui::TForm1 *old = form_.release();
    form_ = ui::WindowAgain(std::unique_ptr<ui::TForm1>(old));
    QTest::qWait(20); // the old window is deleted once the event loop runs
    EXPECT_EQ(form_->CurrentSetup(), before);
    EXPECT_EQ(Get<QPushButton>("btnSpilTone")->text(), QStringLiteral("Play the tone alone"));
    EXPECT_EQ(Get<QPushButton>("btnSavtak")->text(), QStringLiteral("Sawtooth"));
    // 24 is exactly the length of the expected words, so whatever follows them in the title is
    // left open.
    EXPECT_EQ(form_->windowTitle().left(24), QStringLiteral("Just and tempered tuning"));
    EXPECT_TRUE(form_->findChild<QAction *>(QStringLiteral("actSprog_en"))->isChecked());
    EXPECT_EQ(ui::LanguageAtStart(), "en");

    // Danish again: the designed captions, the typos too, and Danish remembered.
    form_->findChild<QAction *>(QStringLiteral("actSprog_da"))->trigger();
    form_ = ui::WindowAgain(std::move(form_));
    QTest::qWait(20);
    EXPECT_EQ(Get<QPushButton>("btnSpilTempereretTreklang")->toolTip().contains(QStringLiteral("TEMERERET")), true);
    EXPECT_EQ(Get<QPushButton>("btnReset")->text(), QStringLiteral("Reset værdierne"));
    EXPECT_EQ(ui::LanguageAtStart(), "da");
    EXPECT_EQ(form_->CurrentSetup(), before);
    QSettings(ui::RememberedChoicesFile(), QSettings::IniFormat).clear();
}

// A file written in one language reads in the other, and the sound is the same bytes: only the
// name the dialog suggests follows the language.
TEST(WindowInEnglish, WritesTheFilesTheDanishWindowWritesAndReadsThem) {
    testing::TemporaryFolder folder;
    // The keys are the language, a space and the extension, such as "en .wav" and "da .stemning",
    // which gives four entries after both passes.
    std::map<std::string, std::string> suggested;
    std::map<std::string, std::vector<std::uint8_t>> written;
    lesson::Setup saved;
    // English must come first: its setup file and `saved` are what the Danish pass opens and
    // compares with.
    for (const char *language : {"en", "da"}) {
        ui::UseLanguageInQt(language);
        ui::Module() = ui::MainState{};
        ui::TForm1 form(std::make_unique<testing::CapturingPlayer>(), [](const std::string &) {});
        form.show();
        QTest::keyClick(form.findChild<QWidget *>(QStringLiteral("btnSavtak")), Qt::Key_Space);
        form.findChild<QCheckBox *>(QStringLiteral("cbVibrato"))->setChecked(true);
        const std::filesystem::path wave = folder.Path() / (std::string(language) + ".wav");
        const std::filesystem::path setup = folder.Path() / (std::string(language) + ".stemning");
        for (const auto &[action, path] : {std::pair{"actGemTone", wave}, std::pair{"actGemOpsaetning", setup}}) {
            // The chooser is replaced before each action, since it answers with the path for that
            // action. `path = path` makes a copy because a lambda could not capture a structured
            // binding by itself before C++20.
            form.SetSaveFileChooser([&, path = path](const QString &, const QString &name, const QString &) {
                // The extension in the key comes from the test's own path, not from the
                // suggestion, so a wrong suggestion still lands under the expected key and fails
                // there.
                suggested[language + std::string(" ") + std::filesystem::path(path).extension().string()] = name.toStdString();
                return QString::fromStdString(path.string());
            });
            form.findChild<QAction *>(QString::fromLatin1(action))->trigger();
        }
        written[language] = testing::ReadBytes(wave);
        if (std::string(language) == "en") {
            saved = form.CurrentSetup();
        } else {
            ASSERT_TRUE(form.OpenSetupFile(QString::fromStdString((folder.Path() / "en.stemning").string())));
            EXPECT_EQ(form.CurrentSetup(), saved) << "the English window's setup, opened in Danish";
        }
    }
    ui::UseLanguageInQt(text::Danish);
    // Without this, two empty reads would satisfy the equality on the next line.
    EXPECT_FALSE(written["en"].empty());
    EXPECT_EQ(written["en"], written["da"]);
    EXPECT_EQ(testing::ReadBytes(folder.Path() / "en.stemning"), testing::ReadBytes(folder.Path() / "da.stemning"));
    EXPECT_EQ(suggested["en .wav"], "sawtooth-tone-440hz.wav");
    EXPECT_EQ(suggested["da .wav"], "savtak-tone-440hz.wav");
    EXPECT_EQ(suggested["en .stemning"], "setup.stemning");
    EXPECT_EQ(suggested["da .stemning"], "opsaetning.stemning");
}

} // namespace
} // namespace stemning
