// The window's live tone switch: off at start, on and off by its menu entry, Ctrl+L and
// Escape, following every control of the tone alone, giving way to the play buttons, and
// turning itself off when the sound server is lost.
#include "main_window.h"
#include "setup_sound.h"
#include "support/capturing_live_tone.h"
#include "support/capturing_player.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace stemning {
namespace {

// A player that notes in the live tone's log when a button's sound plays.
class LoggingPlayer : public testing::CapturingPlayer {
public:
    // The log is a shared pointer, so the player and the live tone write to one vector and the
    // tests can compare the order of their entries.
    explicit LoggingPlayer(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void Play(std::span<const std::uint8_t> image, std::string_view title) override {
        // The log entry comes in addition to the capture: the base call still has to be made,
        // because a test reads the recorded sound from player_->images.
        log_->push_back("play");
        CapturingPlayer::Play(image, title);
    }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

// GoogleTest builds a new fixture for each test, so the log starts empty and both raw pointers
// start null.
class LiveToneSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        // The module's state is global and outlives a window. It is set back before the window is
        // made, or the setup left by one test would be the start of the next.
        ui::Module() = ui::MainState{};
        auto player = std::make_unique<LoggingPlayer>(log_);
        // The pointer is taken before the move, since the window owns the player from the next
        // line on. It may be used only while form_ holds the player.
        player_ = player.get();
        form_ = std::make_unique<ui::TForm1>(std::move(player), [](const std::string &) {});
        // The maker is only handed over here. It runs when the window wants a live tone, and
        // leaves a raw pointer in tone_ for the tests while the window gets the ownership.
        form_->SetLiveToneMaker([this] {
            auto tone = std::make_unique<testing::CapturingLiveTone>(log_);
            tone_ = tone.get();
            return tone;
        });
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        // Focus and the Ctrl+L shortcut need an active window. If the wait fails, the ASSERT in
        // SetUp keeps the test body from running.
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // Finds a child by object name and type together; a wrong name or a wrong type both give null.
    template <typename T = QWidget> T *Get(const char *name) const { return form_->findChild<T *>(name); }
    QAction *Entry() const { return Get<QAction>("actLytVedvarende"); }

    // What the tone alone plays for the controls as they stand.
    LiveSettings ControlsNow() const { return ui::LiveSettingsOf(form_->CurrentSetup()); }

    // Goes through the key, as a user does, and checks both ends: the window says the tone is on,
    // and the maker has run, so that tone_ can be dereferenced by the test.
    void TurnOnWithCtrlL() {
        QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(form_->LiveToneOn());
        ASSERT_NE(tone_, nullptr);
    }

    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<ui::TForm1> form_;
    LoggingPlayer *player_ = nullptr;
    // Null until the maker has run, which is how a test sees that nothing was made too early.
    testing::CapturingLiveTone *tone_ = nullptr;
};

TEST_F(LiveToneSwitch, IsOffAtStartAndACheckableEntryWithCtrlL) {
    EXPECT_FALSE(form_->LiveToneOn());
    EXPECT_EQ(tone_, nullptr) << "nothing of the live tone exists before it is turned on";
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->text().toStdString(), "Lyt vedvarende til tonen");
    EXPECT_TRUE(Entry()->isCheckable());
    EXPECT_EQ(Entry()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    TurnOnWithCtrlL();
    EXPECT_TRUE(tone_->Playing());
    EXPECT_TRUE(ControlsNow() == tone_->Latest());
    QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(form_->LiveToneOn());
    EXPECT_FALSE(tone_->Playing());
    // From the menu, and off with Escape, wherever the focus is.
    Entry()->trigger();
    EXPECT_TRUE(tone_->Playing());
    // Escape is sent to a slider that holds the focus, not to the window, so a slider that
    // swallowed the key would fail here.
    Get<QScrollBar>("sc4c")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form_->LiveToneOn());
    EXPECT_FALSE(tone_->Playing());
    // The whole log is compared: two rounds of on and off give exactly four entries, and a restart
    // in between would show as a fifth.
    EXPECT_EQ(*log_, (std::vector<std::string>{"start", "stop", "start", "stop"}));
}

TEST_F(LiveToneSwitch, FollowsEveryControlOfTheToneOnceForEachChange) {
    TurnOnWithCtrlL();
    // One change made by a user: its name for the failure trace, and the action that makes it.
    struct Change {
        const char *what;
        std::function<void()> make;
    };
    // The changes build on each other in this order. Each has to alter something, because a slider
    // set to the value it already has sends no signal: the volume goes from 60 to 101, the
    // frequency from 440 to 523. Vibrato is ticked before its text is changed.
    const Change changes[] = {
        {"a harmonic slider", [&] { Get<QScrollBar>("sc3s")->setValue(-40); }},
        {"a cosine slider", [&] { Get<QScrollBar>("sc7c")->setValue(25); }},
        {"Savtak", [&] { QTest::mouseClick(Get<QPushButton>("btnSavtak"), Qt::LeftButton); }},
        {"Firkant", [&] { QTest::mouseClick(Get<QPushButton>("btnFirkant"), Qt::LeftButton); }},
        {"Reset værdierne", [&] { QTest::mouseClick(Get<QPushButton>("btnReset"), Qt::LeftButton); }},
        {"the volume", [&] { Get<QScrollBar>("ScrollBar1")->setValue(101); }},
        {"the frequency", [&] { Get<QScrollBar>("ScrollBar3")->setValue(523); }},
        {"Vibrato ticked", [&] { QTest::mouseClick(Get<QCheckBox>("cbVibrato"), Qt::LeftButton); }},
        {"the vibrato text", [&] { Get<QLineEdit>("edtFREK")->setText("7"); }},
        {"a lesson opened", [&] { form_->OpenSetupFile(STEMNING_EXAMPLES "/2-klarinet.stemning"); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        // Counted afresh for each change, so that one change handing on too much or too little
        // does not upset the next.
        const std::size_t handed = tone_->SettingsHanded();
        change.make();
        // Lets queued work run before the count is read. A preset or a lesson can move many
        // sliders at once, and still only one more set may have been handed on.
        QCoreApplication::processEvents();
        EXPECT_EQ(tone_->SettingsHanded(), handed + 1) << "one set of settings for the whole change";
        EXPECT_TRUE(ControlsNow() == tone_->Latest());
    }
    // The length is not the live tone's: nothing is handed on.
    const std::size_t handed = tone_->SettingsHanded();
    Get<QScrollBar>("ScrollBar2")->setValue(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(tone_->SettingsHanded(), handed);
    // What it follows is what the tone button then plays.
    QTest::mouseClick(Get<QPushButton>("btnSpilTone"), Qt::LeftButton);
    // Fatal on failure, since images[0] is read below.
    ASSERT_EQ(player_->images.size(), 1u);
    const LiveSettings &s = tone_->Latest();
    std::vector<std::uint8_t> expected;
    // The length slider stands at 7 and the expected tone lasts 350 ms, so one step of the slider
    // is 50 ms. The other values come from the settings last handed to the live tone.
    RenderSamples(expected, SampleCount(350), s.volume, s.frequency, Voicing{s.table, ModeTone, s.vibratoOffset});
    // The samples begin 46 bytes into the image. With both ends given, std::equal also fails when
    // the lengths differ.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), player_->images[0].begin() + 46,
                           player_->images[0].end()));
}

TEST_F(LiveToneSwitch, APlayButtonStopsItPlaysAloneAndStartsItAgain) {
    TurnOnWithCtrlL();
    for (const char *button : {"btnSpilTone", "btnSpilRenTreklang", "btnSpilTempereretTreklang"}) {
        // Cleared for each button, so that the three entries below belong to this click alone.
        log_->clear();
        QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton);
        // The order is the point: the live tone has stopped before the button's sound is played,
        // and starts again only after it.
        EXPECT_EQ(*log_, (std::vector<std::string>{"stop", "play", "start"})) << button;
        EXPECT_TRUE(tone_->Playing());
    }
    // Turned off, a button plays without it coming back.
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    // Escape has itself logged a stop, which must not count for the click that follows.
    log_->clear();
    QTest::mouseClick(Get<QPushButton>("btnSpilTone"), Qt::LeftButton);
    EXPECT_EQ(*log_, (std::vector<std::string>{"play"}));
}

TEST_F(LiveToneSwitch, ALostServerUnticksTheEntryAndTickingItAgainStartsAgain) {
    TurnOnWithCtrlL();
    std::thread server([&] { tone_->LoseServer(); }); // reported from the sound server's thread
    server.join();
    // The join only ensures that the loss has been reported. The window reacts in its own thread,
    // so events are run until it has, for at most a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->LiveToneOn(); }, 1000));
    EXPECT_FALSE(Entry()->isChecked());
    EXPECT_FALSE(tone_->Playing());
    // The window goes on, and the entry works again.
    QTest::mouseClick(Get<QPushButton>("btnSavtak"), Qt::LeftButton);
    // A trigger flips the entry. It turns the tone on here only because the loss unticked the
    // entry; had the tick stayed, this would turn it off.
    Entry()->trigger();
    EXPECT_TRUE(tone_->Playing());
    EXPECT_TRUE(ControlsNow() == tone_->Latest());
}

// What a screen reader finds in the open menu: every entry where its menu says it is, and the
// live tone's entry a check box that is checked or not.
TEST_F(LiveToneSwitch, InTheMenuAScreenReaderFindsACheckBoxThatSaysWhetherItIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        form_->SetLiveToneOn(on);
        bool looked = false;
        // The open menu runs its events inside sendEvent below, so the look at it has to be queued
        // beforehand. The captured locals are still alive when it runs.
        QTimer::singleShot(50, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->childCount(), menu->actions().size());
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface *entry = list->child(i);
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->parent(), list);
                // Parent and child must agree in both directions: asking the list for child i and
                // then for that child's index has to give i again.
                EXPECT_EQ(list->indexOfChild(entry), i) << "a reader would drop entry " << i << " as gone";
                const QAction *action = menu->actions().at(i);
                // The ampersand in an action's text marks its access key and is not part of the
                // name that is read out.
                EXPECT_EQ(entry->text(QAccessible::Name), QString(action->text()).remove(u'&'));
                if (action->isCheckable()) { // the live tone, and high contrast
                    EXPECT_EQ(entry->role(), QAccessible::CheckBox);
                    EXPECT_TRUE(entry->state().checkable);
                }
                if (action == Entry()) {
                    EXPECT_EQ(entry->role(), QAccessible::CheckBox);
                    EXPECT_TRUE(entry->state().checkable);
                    EXPECT_EQ(entry->state().checked, on);
                } else if (!action->isCheckable()) {
                    EXPECT_EQ(entry->role(), action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem);
                }
            }
            // Reached only at the end of the callback, so one that never ran, or left at an
            // ASSERT, fails the check after sendEvent.
            looked = true;
            // Ends the menu's own event loop, which lets sendEvent return.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 600), form_->mapToGlobal(QPoint(10, 600)));
        QApplication::sendEvent(form_.get(), &event);
        EXPECT_TRUE(looked);
    }
}

// The last log entry must be a stop, so closing may not be followed by a new start.
TEST_F(LiveToneSwitch, ClosingTheWindowStopsIt) {
    TurnOnWithCtrlL();
    form_->close();
    EXPECT_FALSE(tone_->Playing());
    EXPECT_EQ(log_->back(), "stop");
}

} // namespace
} // namespace stemning
