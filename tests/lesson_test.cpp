// Lessons in the window: its whole state through a file, bad files, the menu, a dropped file,
// and the example lessons that ship, checked against what their notes say one hears.
#include "layout.h"
#include "presets.h"
#include "render_and_play.h"
#include "setup_file.h"
#include "setup_sound.h"
#include "support/processes.h"
#include "support/setup_cases.h"
#include "support/sound_measures.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace stemning {
namespace {

namespace fs = std::filesystem;

using testing::Preset;
using testing::SetupCases;

// Gives a test a started window and a folder of its own. A test that needs a second window calls
// TearDown and WindowTest::SetUp itself; the folder belongs to the fixture object and not to the
// window, so files written from the first window are there for the second.
class Lesson : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WaitForStartup();
    }

    // What the window shows: every slider, readout, label, the box and the field.
    std::vector<std::string> Shown() const {
        // The snapshot is plain text, one entry for each control, such as "ScrollBar3=330", so
        // that a failed comparison prints readable differences and the list can outlive the window
        // it was taken from.
        std::vector<std::string> shown;
        for (auto *slider : form_->findChildren<QScrollBar *>()) {
            if (slider->window() != form_.get()) {
                continue; // the notes' own scroll bars
            }
            shown.push_back(slider->objectName().toStdString() + "=" + std::to_string(slider->value()));
        }
        for (auto *label : form_->findChildren<QLabel *>()) {
            if (label->window() != form_.get()) {
                continue; // the notes beside the window, which the lesson's tests look at themselves
            }
            // Visibility is part of the entry: a label with the right text that is wrongly hidden
            // must not compare equal.
            shown.push_back(label->objectName().toStdString() + ":" + label->text().toStdString() +
                            (label->isVisible() ? "" : " (hidden)"));
        }
        shown.push_back("cbVibrato=" + std::to_string(Get<QCheckBox>("cbVibrato")->isChecked()));
        shown.push_back("edtFREK=" + Get<QLineEdit>("edtFREK")->text().toStdString() +
                        (Get("edtFREK")->isEnabled() ? "" : " (disabled)"));
        // findChildren follows the order of the object tree, which is no part of what the user
        // sees, so sorting lets two windows be compared by content.
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    testing::TemporaryFolder folder_;
};

TEST_F(Lesson, TheWindowsStateGoesThroughAFileIntoAnotherWindowWhole) {
    for (const lesson::Setup &setup : SetupCases()) {
        SCOPED_TRACE(lesson::WriteSetup(setup));
        form_->ApplySetup(setup);
        // This ends the test when it fails, because the file written below would then hold some
        // other setup and the later comparisons would mean nothing.
        ASSERT_EQ(form_->CurrentSetup(), setup);
        const fs::path file = folder_.Path() / "lektion.stemning";
        std::ofstream(file, std::ios::binary) << lesson::WriteSetup(form_->CurrentSetup());
        // The texts and the picture have to be taken now, since the window they describe is gone
        // after TearDown.
        const std::vector<std::string> before = Shown();
        const QImage picture = Grab();

        // Replaces the window within the test body. The last window made by the loop is left for
        // the TearDown that the test framework calls itself.
        TearDown();
        WindowTest::SetUp();
        WaitForStartup();
        ASSERT_TRUE(form_->OpenSetupFile(QString::fromStdString(file.string())));
        EXPECT_EQ(form_->CurrentSetup(), setup);
        EXPECT_EQ(Shown(), before);
        // Comparing the pixels also catches state that Shown does not list, such as a curve that
        // was not redrawn.
        EXPECT_EQ(Grab(), picture);
    }
}

TEST_F(Lesson, AnOpenedSetupPlaysWhatTheSameControlsSetByHandPlay) {
    // By hand: "Firkant", the frequency, the volume and the length, "Vibrato" with 3 Hz.
    QTest::mouseClick(Get("btnFirkant"), Qt::LeftButton);
    // The setup differs from the starting one in preset, frequency, volume, length and vibrato, so
    // that a value lost on the way through the file changes at least one of the sounds.
    Get<QScrollBar>("ScrollBar3")->setValue(330);
    Get<QScrollBar>("ScrollBar1")->setValue(90);
    Get<QScrollBar>("ScrollBar2")->setValue(8);
    QTest::mouseClick(Get<QCheckBox>("cbVibrato"), Qt::LeftButton);
    Get<QLineEdit>("edtFREK")->setText(QStringLiteral("3"));
    for (const char *button : {"btnSpilTone", "btnSpilRenTreklang", "btnSpilTempereretTreklang"}) {
        QTest::mouseClick(Get(button), Qt::LeftButton);
    }
    // This is a copy, not a reference, so the sounds stay available when the window and its player
    // are replaced below.
    const auto byHand = player_->images;
    // Three buttons must have given three sounds; the comparison at the end could otherwise be met
    // by two empty lists.
    ASSERT_EQ(byHand.size(), 3u);
    // The text is taken while the first window still exists and written to disk only after the
    // second has started.
    const std::string file = lesson::WriteSetup(form_->CurrentSetup());

    TearDown();
    WindowTest::SetUp();
    WaitForStartup();
    const fs::path path = folder_.Path() / "firkant.stemning";
    std::ofstream(path, std::ios::binary) << file;
    ASSERT_TRUE(form_->OpenSetupFile(QString::fromStdString(path.string())));
    for (const char *button : {"btnSpilTone", "btnSpilRenTreklang", "btnSpilTempereretTreklang"}) {
        QTest::mouseClick(Get(button), Qt::LeftButton);
    }
    // The lists are compared whole, so the sounds must agree both in content and in the order the
    // buttons were clicked.
    EXPECT_EQ(player_->images, byHand);
}

TEST_F(Lesson, ABadFileIsNamedInAMessageAndTheWindowKeepsItsSetup) {
    // Starting from a preset makes the last two checks in the loop meaningful: a window that a bad
    // file had reset would no longer match `before` and `shown`.
    QTest::mouseClick(Get("btnSavtak"), Qt::LeftButton);
    const lesson::Setup before = form_->CurrentSetup();
    const std::vector<std::string> shown = Shown();
    struct Case {
        fs::path path;
        std::string contents; // none: the path is made otherwise
        const char *says;
    };
    const fs::path folder = folder_.Path() / "en-mappe.stemning";
    fs::create_directory(folder);
    // The cases fail at different stages: the contents are no JSON, a value is out of range, or
    // the path is no readable file. /proc/self/mem counts as a regular file and can be opened, but
    // reading from its beginning fails, so it covers an error that comes after the opening.
    const Case cases[] = {
        {folder_.Path() / "tom.stemning", "", "ikke gyldig JSON i linje 1, kolonne 1"},
        {folder_.Path() / "for-hoej.stemning",
         R"({"format": "stemning-setup", "version": 1, "sine": [0,0,0,0,0,0,0,0,0,0,0,0,0,0], "cosine": [0,0,0,0,0,0,0,0,0,0,0,0,0,0], "volume": 200})",
         "\"volume\" skal ligge fra 0 til 127, ikke 200"},
        {folder, {}, "det er en mappe, ikke en fil"},
        {folder_.Path() / "findes-ikke.stemning", {}, "filen kan ikke læses (Filen eller mappen findes ikke)"},
        // Neither a FIFO that nobody writes to nor a device holds the window up.
        {folder_.Path() / "fifo.stemning", {}, "filen kan ikke læses (Ikke en almindelig fil)"},
        {"/dev/zero", {}, "filen kan ikke læses (Ikke en almindelig fil)"},
        {"/proc/self/mem", {}, "filen kan ikke læses (Ind- eller udlæsning mislykkedes)"},
    };
    // The FIFO must exist before the loop starts, or its case would be reported as a file that is
    // not found.
    ASSERT_EQ(mkfifo((folder_.Path() / "fifo.stemning").c_str(), 0644), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        // Only the first two cases are written here, the empty one being recognised by its name.
        // Opening the others for writing would create the file that must be missing, or wait on
        // the FIFO for a reader.
        if (!c.contents.empty() || c.path.filename() == "tom.stemning") {
            std::ofstream(c.path, std::ios::binary) << c.contents;
        }
        // Emptied for each case, so that the count below proves one message for this file and not
        // a sum over the cases.
        messages_.clear();
        EXPECT_FALSE(form_->OpenSetupFile(QString::fromStdString(c.path.string())));
        ASSERT_EQ(messages_.size(), 1u);
        // rfind with position 0 tests whether the message begins with the text, so anything after
        // the reason, such as a further explanation, is left open.
        EXPECT_EQ(messages_[0].rfind("Kunne ikke åbne " + c.path.string() + ": " + c.says, 0), 0u) << messages_[0];
        EXPECT_EQ(form_->CurrentSetup(), before);
        EXPECT_EQ(Shown(), shown);
    }
}

// A lesson's name is the file system's bytes, opened as given even where it is not UTF-8 (as
// the command line hands it over from a file manager).
TEST_F(Lesson, ALessonWhoseNameIsNotTextOpens) {
    QTest::mouseClick(Get("btnFirkant"), Qt::LeftButton);
    const std::string file = lesson::WriteSetup(form_->CurrentSetup());
    // The reset takes the window away from the saved state, so the match below can come only from
    // opening the file.
    QTest::mouseClick(Get("btnReset"), Qt::LeftButton);
    // The bytes ff and fe occur in no UTF-8 text, so this name could not go through a QString and
    // come back unchanged. It is therefore handed over as a std::string to OpenSetupPath, not to
    // OpenSetupFile as in the other tests.
    const std::string path = folder_.Path().string() + "/\xff\xfe.stemning";
    std::ofstream(path, std::ios::binary) << file;
    ASSERT_TRUE(form_->OpenSetupPath(path));
    EXPECT_EQ(lesson::WriteSetup(form_->CurrentSetup()), file);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Lesson, TheMenuOpensAndSavesSetupsAndListsTheExamples) {
    form_->SetExampleFolders({QStringLiteral(STEMNING_EXAMPLES)});
    const fs::path saved = folder_.Path() / "gemt.stemning";
    // Stands in for the dialog and checks what the dialog would be given. It holds `saved` by
    // reference, so it must not be called after this test's body has ended; the same goes for the
    // open chooser below.
    form_->SetSaveFileChooser([&](const QString &, const QString &suggested, const QString &filter) {
        EXPECT_EQ(suggested.toStdString(), "opsaetning.stemning");
        EXPECT_EQ(filter.toStdString(), "Stemning-opsætning (*.stemning)");
        return QString::fromStdString(saved.string());
    });
    QTest::mouseClick(Get("btnTrekant"), Qt::LeftButton);
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    const lesson::ReadOutcome read = lesson::ReadSetupFile(saved.string());
    ASSERT_TRUE(read.setup);
    EXPECT_EQ(*read.setup, form_->CurrentSetup());

    // Without the reset the window would already hold the saved setup, and opening the file would
    // prove nothing.
    QTest::mouseClick(Get("btnReset"), Qt::LeftButton);
    form_->SetOpenFileChooser([&](const QString &caption, const QString &) {
        EXPECT_EQ(caption.toStdString(), "Åbn opsætning");
        return QString::fromStdString(saved.string());
    });
    QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form_->CurrentSetup(), *read.setup);

    // The context menu: the setup entries, the examples by their titles, then the saves.
    const QStringList shown = ContextMenuAt(QPoint(10, 600));
    const qsizetype lessons = shown.indexOf(QStringLiteral("Åbn opsætning…"));
    ASSERT_EQ(lessons, 0) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.mid(lessons, 5), (QStringList{QStringLiteral("Åbn opsætning…"), QStringLiteral("Titel og note…"),
                                                  QStringLiteral("Gem opsætning…"), QStringLiteral("Eksempler"),
                                                  QStringLiteral("Om lektionen")}));
    const qsizetype guide = shown.indexOf(QStringLiteral("Vejledning"));
    // The entries of submenus follow the top-level ones, of which "Vejledning" is the last. Were
    // it missing, indexOf would give -1 and mid(0) the whole menu, which the comparison then
    // refuses.
    QStringList examples = shown.mid(guide + 1);
    examples.removeIf([](const QString &entry) { return entry.startsWith(QStringLiteral("Sprog/")); });
    EXPECT_EQ(examples, (QStringList{QStringLiteral("Eksempler/Den tempererede terts svæver"),
                                     QStringLiteral("Eksempler/Kun ulige deltoner: en klarinetagtig klang"),
                                     QStringLiteral("Eksempler/Firkanten bygget af fem deltoner"),
                                     QStringLiteral("Eksempler/Svævning med en partner 3 Hz over")}));
}

TEST_F(Lesson, ASetupFileDroppedOnTheWindowOpens) {
    const fs::path path = folder_.Path() / "savtak.stemning";
    std::ofstream(path, std::ios::binary) << lesson::WriteSetup(Preset(SawtoothPositions));
    // The events keep only a pointer to the mime data, so `data` has to live until both have been
    // sent.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    // A drop event starts out ignored, so being accepted here means that the window itself took
    // it. The drop is sent separately because sendEvent passes one event and does not play out a
    // whole drag.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    EXPECT_EQ(form_->CurrentSetup(), Preset(SawtoothPositions));
    // Anything else is not taken.
    QMimeData text;
    text.setText(QStringLiteral("Savtak"));
    QDragEnterEvent other(QPoint(300, 300), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &other);
    EXPECT_FALSE(other.isAccepted());
}

// The shipped lessons, each rendered as the window would play it and measured.
lesson::Setup Example(const char *name) {
    const lesson::ReadOutcome read = lesson::ReadSetupFile(std::string(STEMNING_EXAMPLES) + "/" + name);
    // These are EXPECTs because ASSERT needs a function that returns nothing. value_or gives an
    // empty setup when the read failed, so the lines below fail with a message and do not touch an
    // empty optional.
    EXPECT_TRUE(read.setup) << name << ": " << read.problem.Said();
    EXPECT_FALSE(read.setup.value_or(lesson::Setup{}).title.empty());
    EXPECT_FALSE(read.setup.value_or(lesson::Setup{}).note.empty());
    return read.setup.value_or(lesson::Setup{});
}

std::vector<std::uint8_t> Samples(const lesson::Setup &setup, std::string_view mode) {
    const exporting::SoundSettings sound = ui::SoundOf(setup, mode);
    const WaveImage image = exporting::SoundImage(sound);
    // The first 44 bytes are the length of a plain PCM WAV header, and they must not be measured
    // as sound. The image has to be at least that long.
    return {image.begin() + 44, image.end()};
}

TEST(ExampleLessons, TheTemperedThirdsFourthPartialBeatsAgainstTheRootsFifthAt17HzAndTheJustOnesDoNot) {
    const lesson::Setup setup = Example("1-tempereret-terts.stemning");
    // An equal-tempered major third is four semitones, a ratio of 2^(4/12), the cube root of 2.
    // With a root of 440 Hz its fourth partial lies at 2217.46 Hz and the root's fifth at 2200 Hz,
    // 17.46 Hz apart, which is within the tolerance below.
    const double root = setup.frequency, tempered = 4 * root * std::cbrt(2.0), fifthPartial = 5 * root;
    EXPECT_NEAR(tempered - fifthPartial, 17.5, 0.1); // the note's number
    const auto temp = Samples(setup, ModeTempered), ren = Samples(setup, ModePure);
    // In the tempered triad both partials sound, 17.5 Hz apart; in the just triad the third's
    // fourth partial is the root's fifth.
    EXPECT_GT(testing::Amplitude(temp, tempered), 1.0);
    EXPECT_GT(testing::Amplitude(temp, fifthPartial), 1.0);
    // A ratio is used, not zero, because a measurement over a sound of limited length picks up a
    // little of a strong partial close by.
    EXPECT_LT(testing::Amplitude(ren, tempered), 0.2 * testing::Amplitude(ren, fifthPartial));
}

TEST(ExampleLessons, TheClarinetAndTheSquareHaveOddPartialsOnly) {
    struct Case {
        const char *file;
        std::vector<int> partials; // the ones that sound
    };
    const Case cases[] = {{"2-klarinet.stemning", {1, 3, 5, 7, 9}}, {"3-firkant-fem.stemning", {1, 3, 5, 7, 9}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const lesson::Setup setup = Example(c.file);
        const auto samples = Samples(setup, ModeTone);
        // The limits are taken relative to the fundamental, so they hold at whatever volume the
        // lesson sets. A silent lesson fails already at n = 1, since 0 is not greater than 0.08
        // times 0.
        const double fundamental = testing::Amplitude(samples, setup.frequency);
        // Going to 12 covers the even partials between the odd ones and also 10, 11 and 12, above
        // the highest that should sound.
        for (int n = 1; n <= 12; ++n) {
            const double a = testing::Amplitude(samples, n * setup.frequency);
            const bool sounds = std::find(c.partials.begin(), c.partials.end(), n) != c.partials.end();
            if (sounds) {
                EXPECT_GT(a, 0.08 * fundamental) << n;
            } else {
                EXPECT_LT(a, 0.01 * fundamental) << n;
            }
        }
    }
    // The square's partials fall as 1/n.
    const lesson::Setup square = Example("3-firkant-fem.stemning");
    const auto samples = Samples(square, ModeTone);
    // The tolerance is narrow enough to tell neighbours apart: 1/7 is 0.143 and 1/9 is 0.111, so
    // the ninth partial may measure from 0.091 to 0.131.
    for (int n : {3, 5, 7, 9}) {
        EXPECT_NEAR(testing::Amplitude(samples, n * square.frequency) / testing::Amplitude(samples, square.frequency),
                    1.0 / n, 0.02)
            << n;
    }
}

TEST(ExampleLessons, TheVibratoPartnerIsHeardAsThreeBeatsASecond) {
    const lesson::Setup setup = Example("4-vibrato-svaevning.stemning");
    const auto samples = Samples(setup, ModeTone);
    // It swells and fades three times a second.
    EXPECT_NEAR(testing::FadesPerSecond(samples), 3.0, 0.5);
}

} // namespace
} // namespace stemning
