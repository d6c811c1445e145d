// Saving files safely, the names suggested for them, and the window's context menu that saves
// the sounds and the curve.
#include "presets.h"
#include "safe_file.h"
#include "sound_export.h"
#include "support/processes.h"
#include "support/small_disk.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace stemning {
namespace {

namespace fs = std::filesystem;

using testing::ReadBytes;

// Turns a path into the QString that the chooser's answer and some of the save calls take.
QString Q(const fs::path &path) { return QString::fromStdString(path.string()); }

TEST(SaveFileSafely, WritesTheWholeFileAndReplacesAnOldOne) {
    testing::TemporaryFolder folder;
    const fs::path target = folder.Path() / "lyd.wav";
    // The old text is 13 bytes and the new content 5, so writing over the old file without
    // shortening it would leave a tail that the comparison finds.
    std::ofstream(target) << "an older file";
    // The zero and the 255 show that the bytes are written as they are, with no stop at a zero and
    // no conversion as text.
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 0, 255};
    const exporting::SaveResult result = exporting::SaveFileSafely(Q(target), bytes);
    EXPECT_TRUE(result.Saved()) << result.error.toStdString();
    EXPECT_EQ(ReadBytes(target), bytes);
    // The target being the sole entry shows that no temporary file stays behind after a successful
    // save.
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"lyd.wav"});
}

TEST(SaveFileSafely, AFailedSaveLeavesNoTrace) {
    testing::TemporaryFolder folder;
    const std::vector<std::uint8_t> bytes(1000, 127);
    // A failure between writing and renaming: the old file stays as it was, nothing else.
    const fs::path kept = folder.Path() / "kept.wav";
    std::ofstream(kept) << "the old sound";
    // The third argument is called once the bytes are written and before the renaming. Returning
    // false makes the save fail at just that point.
    const exporting::SaveResult interrupted =
        exporting::SaveFileSafely(Q(kept), bytes, [] { return false; });
    EXPECT_FALSE(interrupted.Saved());
    EXPECT_EQ(ReadBytes(kept), (std::vector<std::uint8_t>{'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 's', 'o', 'u', 'n', 'd'}));
    // The same for a new file: no file, no partial file.
    EXPECT_FALSE(exporting::SaveFileSafely(Q(folder.Path() / "new.wav"), bytes, [] { return false; }).Saved());
    // The listing covers both failures above: neither "new.wav" nor a temporary file from either
    // save is there.
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"kept.wav"});
    // A folder that does not exist: a reason, and no folder made for it.
    const exporting::SaveResult missing = exporting::SaveFileSafely(Q(folder.Path() / "none" / "a.wav"), bytes);
    EXPECT_FALSE(missing.Saved());
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"kept.wav"});
}

// A signal that ends the program between the writing and the renaming takes the temporary
// file with it, and the old file stays. The save runs in a child process that the signal ends.
TEST(SaveFileSafely, ASignalDuringASaveLeavesNoTemporaryFile) {
    // Each signal gets its own folder and its own child, so one round leaves nothing for the next
    // to find.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing::TemporaryFolder folder;
        const fs::path kept = folder.Path() / "x.wav";
        std::ofstream(kept) << "old";
        // The child works on a copy of this process, so the signal it raises ends the child alone
        // and the parent goes on to inspect the folder.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::vector<std::uint8_t> bytes(5000, 127);
            // The signal is raised in the middle of the save. Should the child survive it, raise
            // returns 0, the callback returns true and the save would go on to its renaming.
            exporting::SaveFileSafely(kept.string(), bytes, [signal] { return raise(signal) == 0; });
            // _exit leaves without running exit handlers or flushing buffers copied from the
            // parent, so the child cannot repeat the test program's output.
            _exit(0); // not reached: the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WTERMSIG has a meaning only when WIFSIGNALED holds, hence the order. The child must die
        // of the same signal, so cleaning up and then exiting normally would not pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(testing::ReadFile(kept), "old");
        EXPECT_EQ(testing::FolderEntries(folder.Path()), std::vector<std::string>{"x.wav"});
    }
    // Outside a save the signals do what they did before.
    struct sigaction now {};
    // With a null new action, sigaction reads the current one and changes nothing.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The reasons the window shows are Danish whatever the machine's locale; the command line
// keeps the system's words.
TEST(SaveFileSafely, GivesItsReasonsInDanishForTheWindow) {
    testing::TemporaryFolder folder;
    const std::vector<std::uint8_t> bytes(10, 127);
    struct Case {
        fs::path target;
        const char *english, *danish;
    };
    const fs::path link = folder.Path() / "genvej.wav";
    // The link's target is not created, which makes the link a dangling one.
    fs::create_symlink(folder.Path() / "intet.wav", link);
    // The cases fail at different points: a missing parent folder, a folder as the target, a
    // device that opens but refuses every write for lack of space, and a link that leads nowhere.
    const Case cases[] = {
        {folder.Path() / "mangler" / "a.wav", "No such file or directory", "Filen eller mappen findes ikke"},
        {folder.Path(), "Is a directory", "Det er en mappe"},
        {"/dev/full", "No space left on device", "Der er ikke mere plads på enheden"},
        {link, "not writing through dangling symlink", "skriver ikke gennem et symbolsk link, der ikke peger på noget"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        const exporting::SaveResult result = exporting::SaveFileSafely(c.target.string(), bytes);
        // One result carries both wordings: error holds the system's English and Said gives the
        // Danish for the same failure.
        EXPECT_EQ(result.error.toStdString(), c.english);
        EXPECT_EQ(result.Said().toStdString(), c.danish);
    }
}

// A sound's name is built from preset, mode and frequency, a picture's from the preset alone. The
// sawtooth in a pure triad at 440 gives "savtak-ren-treklang-440hz.wav" and "savtak-kurve.png". A
// table that matches no preset loses the first part, giving "tone-440hz.wav" and "kurve.png".
TEST(SuggestedFileNames, NameThePresetTheSoundAndTheFrequency) {
    struct Case {
        HarmonicTable table;
        std::string_view mode;
        double frequency;
        const char *sound, *picture;
    };
    HarmonicTable own = PresetTable(SawtoothPositions);
    // One changed coefficient is enough for the table to lose its preset's name. The amplitudes
    // are derived again afterwards so that they follow the new coefficient.
    own.CosineCoefficients[3] = 20; // no longer the recipe
    DeriveAmplitudes(own);
    const Case cases[] = {
        {PresetTable(SawtoothPositions), ModePure, 440, "savtak-ren-treklang-440hz.wav", "savtak-kurve.png"},
        {PresetTable(SquarePositions), ModeTempered, 55, "firkant-tempereret-treklang-55hz.wav", "firkant-kurve.png"},
        {PresetTable(TrianglePositions), ModeTone, 880, "trekant-tone-880hz.wav", "trekant-kurve.png"},
        {PresetTable(PureSinePositions), ModeTone, 440, "sinus-tone-440hz.wav", "sinus-kurve.png"},
        {own, ModeTone, 440, "tone-440hz.wav", "kurve.png"},
        {own, ModePure, 300, "ren-treklang-300hz.wav", "kurve.png"},
    };
    for (const Case &c : cases) {
        // Fresh settings in each round leave the other fields at their defaults, so the table,
        // mode and frequency alone tell the cases apart.
        exporting::SoundSettings settings;
        settings.table = c.table;
        settings.mode = c.mode;
        settings.frequency = c.frequency;
        EXPECT_EQ(exporting::SuggestedSoundFileName(settings).toStdString(), c.sound);
        EXPECT_EQ(exporting::SuggestedPictureFileName(c.table).toStdString(), c.picture);
    }
}

// Puts a function in the place of the save dialog. Triggering an entry makes the window call it,
// which records the question in asked_ and returns answer_ as the chosen path. Tests then look at
// the file written there and at the messages the window showed.
class SaveMenu : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WaitForStartup();
        // answer_ is read when the window asks, not when the chooser is set, so a test can give a
        // new path before each Trigger.
        form_->SetSaveFileChooser([this](const QString &caption, const QString &suggested, const QString &filter) {
            asked_.push_back({caption.toStdString(), suggested.toStdString(), filter.toStdString()});
            return answer_;
        });
    }

    // Finds a menu entry by its object name and runs it without opening the menu. A failed
    // assertion here leaves just this helper, and the calling test goes on to its own checks.
    void Trigger(const char *action) {
        QAction *entry = form_->findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_NE(entry, nullptr) << action;
        entry->trigger();
    }

    struct Asked {
        std::string caption, suggested, filter;
    };
    std::vector<Asked> asked_;
    // An empty answer stands for a cancelled dialog, and is what a test gets if it sets none.
    QString answer_;
    testing::TemporaryFolder folder_;
};

TEST_F(SaveMenu, ARightClickOnTheBackgroundOrThePlotOpensTheSaveEntries) {
    for (QPoint at : {QPoint(400, 90), QPoint(10, 600)}) { // the plot, and bare background
        // Separators come back as empty strings, which is how the expected lists below can name
        // them.
        const QStringList shown = ContextMenuAt(at);
        // After the setup entries, the live tone, high contrast and the languages between
        // separators, then the saves.
        const qsizetype live = shown.indexOf(QStringLiteral("Lyt vedvarende til tonen"));
        // indexOf gives -1 for a missing entry. Stopping here keeps the positions below from being
        // counted from that.
        ASSERT_GT(live, 0) << shown.join(u'|').toStdString();
        // Six entries from two before the live tone: with live at 10 these are 8 to 13, so the
        // saves must start at 14, which is live + 4.
        EXPECT_EQ(shown.mid(live - 2, 6), (QStringList{QString(), QStringLiteral("Vis deltonerne"), QStringLiteral("Lyt vedvarende til tonen"),
                                                       QStringLiteral("Høj kontrast"), QStringLiteral("Sprog"), QString()}));
        EXPECT_EQ(shown.mid(live + 4, 4), (QStringList{QStringLiteral("Gem tonen som WAV-fil…"), QStringLiteral("Gem ren treklang som WAV-fil…"),
                                                QStringLiteral("Gem tempereret treklang som WAV-fil…"),
                                                QStringLiteral("Gem kurven som billede…")}));
    }
}

TEST_F(SaveMenu, EachSoundEntrySavesWhatItsPlayButtonWouldPlay) {
    QTest::mouseClick(Get("btnSavtak"), Qt::LeftButton);
    Get<QScrollBar>("ScrollBar1")->setValue(90);
    Get<QScrollBar>("ScrollBar2")->setValue(7);
    // This value is the frequency that comes back as "523hz" in the suggested names.
    Get<QScrollBar>("ScrollBar3")->setValue(523);
    QTest::mouseClick(Get<QCheckBox>("cbVibrato"), Qt::LeftButton); // the field holds 4
    struct Case {
        const char *action, *button, *caption, *suggested;
    };
    // Each row pairs a save entry with the play button for the same sound.
    const Case cases[] = {
        {"actGemTone", "btnSpilTone", "Gem tonen som WAV-fil", "savtak-tone-523hz.wav"},
        {"actGemRenTreklang", "btnSpilRenTreklang", "Gem ren treklang som WAV-fil", "savtak-ren-treklang-523hz.wav"},
        {"actGemTempereretTreklang", "btnSpilTempereretTreklang", "Gem tempereret treklang som WAV-fil",
         "savtak-tempereret-treklang-523hz.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Emptied for each round, so that a count of one means this entry asked exactly once.
        asked_.clear();
        const fs::path target = folder_.Path() / c.suggested;
        answer_ = Q(target);
        Trigger(c.action);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].caption, c.caption);
        EXPECT_EQ(asked_[0].suggested, c.suggested);
        EXPECT_EQ(asked_[0].filter, "WAV-lyd (*.wav)");
        player_->images.clear();
        // The sound is played after the save with no setting changed between, so both must come
        // from the same settings.
        QTest::mouseClick(Get(c.button), Qt::LeftButton);
        ASSERT_EQ(player_->images.size(), 1u);
        // The file must equal what the player was given byte for byte, the header included.
        EXPECT_EQ(ReadBytes(target), player_->images[0]);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SaveMenu, TheCurveIsSavedAsAPictureOfThePlot) {
    QTest::mouseClick(Get("btnTrekant"), Qt::LeftButton);
    const fs::path target = folder_.Path() / "kurve.png";
    // The chosen name differs from the suggested "trekant-kurve.png", so the test also shows that
    // the picture goes where the chooser says.
    answer_ = Q(target);
    Trigger("actGemKurve");
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].suggested, "trekant-kurve.png");
    EXPECT_EQ(asked_[0].filter, "PNG-billede (*.png)");
    QImage saved;
    ASSERT_TRUE(saved.load(Q(target), "PNG"));
    const QRect area = ui::TForm1::PlotPictureArea();
    const qreal ratio = form_->devicePixelRatioF();
    // The area is in logical units and the picture in device pixels: at a ratio of 2, an area 100
    // wide gives a picture 200 wide.
    EXPECT_EQ(saved.size(), (area.size() * ratio));
    // The picture holds the window's own pixels there, the curve with them.
    const QImage window = Grab().copy(area);
    // QImage's comparison takes the format into account, so the loaded picture is brought to the
    // one expected of the grabbed window.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), window);
    int black = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            // The comparison counts as 1 for a pure black pixel and 0 otherwise.
            black += window.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    // Two blank pictures would be equal as well, so this makes sure that something black is drawn
    // in the plot.
    EXPECT_GT(black, 300);
}

TEST_F(SaveMenu, CancellingSavesNothingAndAFailedSaveIsShown) {
    answer_.clear(); // the user cancels the dialog
    // Cancelling is not a failure: no file is written, and no message is shown either.
    Trigger("actGemTone");
    EXPECT_TRUE(testing::FolderEntries(folder_.Path()).empty());
    EXPECT_TRUE(messages_.empty());

    const fs::path missing = folder_.Path() / "findes-ikke" / "tone.wav";
    answer_ = Q(missing);
    Trigger("actGemRenTreklang");
    ASSERT_EQ(messages_.size(), 1u);
    // The message must contain the whole path, so the user can see which file was not saved.
    EXPECT_NE(messages_[0].find(missing.string()), std::string::npos) << messages_[0];
    EXPECT_TRUE(testing::FolderEntries(folder_.Path()).empty());
}

TEST_F(SaveMenu, OnAFullDiskTheWindowSaysWhyAndKeepsTheOldFile) {
    // The curve's picture (a few KiB) and a long sound (more than a write buffer), each over
    // a file saved before the disk filled up, and as a new file.
    Get<QScrollBar>("ScrollBar2")->setValue(60); // 3 s: 33 KiB
    for (const char *action : {"actGemKurve", "actGemTone"}) {
        for (bool overOld : {true, false}) {
            SCOPED_TRACE(std::string(action) + (overOld ? " over an old file" : " as a new file"));
            // A new disk for each round, so the filling of the last one does not reach the next.
            testing::SmallDisk disk;
            if (!disk.Mounted()) {
                // The skip returns from the whole test, not just from this round.
                GTEST_SKIP() << "mounting a small disk needs root";
            }
            const fs::path target = disk.Path() / "gemt";
            answer_ = Q(target);
            std::vector<std::uint8_t> old;
            if (overOld) {
                // The old file is made by the same entry while there is still room, so the second
                // save would replace it with one of its own kind.
                Trigger(action);
                old = ReadBytes(target);
                // An empty old file would make the comparison after the failed save prove little.
                ASSERT_FALSE(old.empty());
            }
            // The disk is filled after the first save and before the second, which therefore meets
            // it with no space left.
            disk.FillLeaving(0);
            messages_.clear();
            Trigger(action);
            ASSERT_EQ(messages_.size(), 1u);
            // The exact text ties the window's message to the chosen path and to the Danish reason
            // for a full disk.
            EXPECT_EQ(messages_[0], "Kunne ikke gemme " + target.string() + ": Der er ikke mere plads på enheden");
            EXPECT_EQ(fs::exists(target), overOld);
            if (overOld) {
                EXPECT_EQ(ReadBytes(target), old);
            }
            // One entry is there besides the target, so the count is 2 with an old file and 1
            // without.
            EXPECT_EQ(testing::FolderEntries(disk.Path()).size(), overOld ? 2u : 1u); // no temporary file left
        }
    }
}

} // namespace
} // namespace stemning
