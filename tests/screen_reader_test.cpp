// What a blind student hears: the real program read by Orca, the real screen reader, on a
// private display and session bus, its speech taken from its log.
#include "presets.h"
#include "render_and_play.h"
#include "support/accessibility.h"
#include "support/program_fixture.h"
#include "support/screen_reader.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace stemning {
namespace {

using testing::CommandOutput;
using namespace std::chrono_literals;

std::string Tabs(int count, const char *key = "Tab") {
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += std::string(i == 0 ? "" : " ") + key;
    }
    return keys;
}

std::string Harmonic(int k) { return k == 0 ? std::string("Grundtone") : std::to_string(k) + ". overtone"; }

// What Orca says at each stop of the Tab cycle from "Lyt til tonen alene", in the window's
// start state: the name first, then the role, the value and the description.
std::vector<std::vector<std::string>> TabCycleSpeech() {
    auto button = [](const std::string &caption, const char *hint = nullptr) {
        std::vector<std::string> said = {caption + " push button."};
        if (hint != nullptr) {
            said.emplace_back(hint);
        }
        return said;
    };
    auto sines = [](int from, int to) {
        std::vector<std::vector<std::string>> said;
        for (int k = from; k <= to; ++k) {
            said.push_back({Harmonic(k) + ", sinus slider " + (k == 0 ? "100." : "0."),
                            std::string("amplitude ") + (k == 0 ? "100." : "0.")});
        }
        return said;
    };
    auto cosines = [](int from, int to) {
        std::vector<std::vector<std::string>> said;
        for (int k = from; k <= to; ++k) {
            said.push_back({Harmonic(k) + ", cosinus slider 0."});
        }
        return said;
    };
    std::vector<std::vector<std::string>> cycle = {
        button("Ren treklang", "Her hører du en treklang med en REN kvint og en REN stor terts. "),
        button("Tempereret treklang",
               "Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts."),
    };
    auto append = [&cycle](const std::vector<std::vector<std::string>> &more) {
        cycle.insert(cycle.end(), more.begin(), more.end());
    };
    append(sines(0, 8));
    append(cosines(0, 8));
    append({{"Volumen slider 60."}, {"Længde 2,5 sekunder spin button."}, {"Frekvens 440 Hz spin button."}});
    append({button("Reset værdierne", "Nulstille brimlerene, så vi igen har en sinustone."), button("Savtak"),
            button("Firkant"), button("Trekant"), button("Sinustone")});
    // The vibrato field is skipped while "Vibrato" is not ticked.
    append({{"Vibrato check box not checked.",
             "Når dette felt er afkrydset tilføjes en tone der ligger så mange Hz over grundtonen som "
             "tekstfeltet angiver. Prøv at sætte værdien til fx 3. Lyt til tonen og til en treklang."}});
    append(sines(9, 10));
    append(cosines(9, 10));
    append(sines(11, 13));
    append(cosines(11, 13));
    append({button("Lyt til tonen alene", "Du hører EN tone med de brimlere du har valgt  på skyderne.")});
    return cycle;
}

class Orca : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(bus_.Started());
        std::vector<std::string> environment = bus_.ProgramEnvironment();
        environment.push_back("LANG=" + Locale());
        StartBinary(ProgramPath(), SoundServerAddress(), {}, environment);
        ASSERT_FALSE(window_.empty()) << ProgramLog();
        reader_ = std::make_unique<testing::PrivateScreenReader>(bus_, display_.Name());
        ASSERT_TRUE(reader_->Started()) << reader_->Errors();
        // The window gets the keyboard once the reader listens, as when a student starts Orca
        // first; it then says the window and the focused button.
        std::this_thread::sleep_for(1s);
        CommandOutput("xdotool windowfocus --sync " + window_);
        // On a loaded machine Orca may say it is on before it follows the focus: the focus is
        // then moved away and back within the window until it is heard.
        const std::string first = FirstButton() + " push button.";
        int heard = Hear(first);
        for (int attempt = 0; heard < 0 && attempt < 3; ++attempt) {
            heard = PressAndHear("Tab shift+Tab", first, 15s);
        }
        ASSERT_GE(heard, 0) << Said();
    }

    void TearDown() override {
        reader_.reset();
        ProgramTest::TearDown();
    }

    // No sound server, unless a test needs one.
    virtual std::string SoundServerAddress() { return "unix:/nonexistent"; }
    // A Danish user's program, unless a test speaks another language; and what Orca hears first.
    virtual std::string Locale() { return "da_DK.UTF-8"; }
    virtual std::string FirstButton() { return "Lyt til tonen alene"; }
    // The program of the build, unless a test needs it elsewhere.
    virtual std::string ProgramPath() { return STEMNING_BINARY; }

    // Presses `keys` and waits for `text` to be said after everything said before them.
    int PressAndHear(const std::string &keys, const std::string &text, std::chrono::milliseconds limit = 10s) {
        const std::size_t from = reader_->Spoken().size();
        CommandOutput("xdotool key " + keys);
        return reader_->WaitToSay(text, from, limit);
    }

    int Hear(const std::string &text) { return reader_->WaitToSay(text, 0, 10s); }
    // Opens the window's menu and goes down it, entry by entry, until Orca says `entry`; the
    // index of what it said, or -1. Entries are found by what they say, not by their place.
    int MenuDownTo(const std::string &entry) {
        for (int step = 0; step < 24; ++step) {
            const std::size_t from = reader_->Spoken().size();
            CommandOutput(step == 0 ? "xdotool key shift+F10" : "xdotool key Down");
            if (reader_->WaitToSay("", from, 3s) < 0) {
                return -1;
            }
            std::this_thread::sleep_for(200ms); // the rest of what this entry says
            const std::vector<std::string> spoken = reader_->Spoken();
            for (std::size_t i = from; i < spoken.size(); ++i) {
                if (spoken[i].find(entry) != std::string::npos) {
                    return static_cast<int>(i);
                }
            }
        }
        return -1;
    }

    // Types a path into the focused file dialog, and waits until Orca has followed it: when it
    // still lags behind the dialog's completion list as the dialog closes, it takes the window
    // opened next for one it has already presented, and says nothing of it.
    void TypeFileName(const std::string &path) {
        CommandOutput("xdotool type --delay 10 '" + path + "'");
        ASSERT_TRUE(reader_->WaitUntilCaughtUp(10s)) << Said();
    }

    std::string Said() const {
        std::string all;
        for (const std::string &line : reader_->Spoken()) {
            all += "  '" + line + "'\n";
        }
        return all;
    }

    testing::PrivateSessionBus bus_;
    std::unique_ptr<testing::PrivateScreenReader> reader_;
};

TEST_F(Orca, SpeaksEveryControlOfTheTabCycleByItsNameWithPlainHints) {
    for (const std::vector<std::string> &stop : TabCycleSpeech()) {
        SCOPED_TRACE(stop.front());
        const std::size_t from = reader_->Spoken().size();
        CommandOutput("xdotool key Tab");
        const int at = reader_->WaitToSay(stop.front(), from, 10s);
        ASSERT_GE(at, 0) << Said();
        const std::vector<std::string> spoken = reader_->Spoken();
        // Exactly what is expected, in that order, and nothing else at this stop.
        EXPECT_EQ(at, static_cast<int>(from)) << Said();
        for (std::size_t i = 1; i < stop.size(); ++i) {
            ASSERT_TRUE(reader_->WaitToSay(stop[i], from + i, 5s) == static_cast<int>(from + i)) << Said();
        }
    }
    for (const std::string &line : reader_->Spoken()) {
        EXPECT_EQ(line.find('<'), std::string::npos) << "markup spoken: " << line;
        EXPECT_NE(line, "0 slider 0.");
    }
}

TEST_F(Orca, SpeaksValueChangesInTheWindowsUnitsAndWhatAPresetDid) {
    ASSERT_GE(PressAndHear("Tab Tab Tab", "Grundtone, sinus slider 100."), 0) << Said();
    const int moved = PressAndHear("Down", "99");
    ASSERT_GE(moved, 0) << Said();
    EXPECT_EQ(reader_->Spoken()[moved], "99");

    // Twenty stops on: the frequency slider, then back to the duration.
    // Their values are heard with their units, as values, not as notifications.
    ASSERT_GE(PressAndHear(Tabs(20), "Frekvens 440 Hz spin button."), 0) << Said();
    auto heardAlone = [this](const std::string &keys, const std::string &value) {
        const int at = PressAndHear(keys, value);
        return at >= 0 && reader_->Spoken()[at] == value;
    };
    EXPECT_TRUE(heardAlone("Right", "441 Hz")) << Said();
    ASSERT_GE(PressAndHear("shift+Tab", "Længde 2,5 sekunder spin button."), 0) << Said();
    EXPECT_TRUE(heardAlone("Right", "2,55 sekunder")) << Said();
    EXPECT_TRUE(heardAlone("Left", "2,5 sekunder")) << Said();
    ASSERT_GE(PressAndHear("Tab Tab", "Reset værdierne push button."), 0) << Said();

    // A preset is told once, whatever the fourteen sliders it sets say in between.
    ASSERT_GE(PressAndHear("Tab", "Savtak push button."), 0) << Said();
    const std::size_t before = reader_->Spoken().size();
    ASSERT_GE(PressAndHear("space", "notification Savtak: 14 deltoner sat."), 0) << Said();
    std::this_thread::sleep_for(1s);
    const std::vector<std::string> spoken = reader_->Spoken();
    EXPECT_EQ(std::count(spoken.begin() + before, spoken.end(), "notification Savtak: 14 deltoner sat."), 1) << Said();
    // The preset hands the focus to "Lyt til tonen alene"; 24 stops on is "Reset værdierne".
    ASSERT_GE(PressAndHear(Tabs(24), "Reset værdierne push button."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "notification Reset værdierne: kun grundtonen."), 0) << Said();
}

// An exact value typed on a slider: the field is heard as it opens, the new value once Enter
// has set it, and a value beyond the range is said to be set to its end.
TEST_F(Orca, HearsAnExactValueTypedOnASlider) {
    ASSERT_GE(PressAndHear(Tabs(23), "Frekvens 440 Hz spin button."), 0) << Said();
    ASSERT_GE(PressAndHear("2", "Frekvens, ny værdi"), 0) << Said();
    ASSERT_GE(PressAndHear("6 2 Return", "Frekvens 262 Hz spin button."), 0) << Said();
    ASSERT_GE(PressAndHear("9 9 9 9 Return", "Frekvens 880 Hz spin button."), 0) << Said();
    EXPECT_GE(reader_->WaitToSay("Højst 880 Hz", 0, 5s), 0) << Said();
    // Escape leaves the value as it was.
    ASSERT_GE(PressAndHear("1", "Frekvens, ny værdi"), 0) << Said();
    ASSERT_GE(PressAndHear("Escape", "Frekvens 880 Hz spin button."), 0) << Said();
}

TEST_F(Orca, ReachesTheCurvesDescriptionByAKeyAndByFlatReview) {
    const std::string curve = "To perioder af bølgeformen. Amplituder: grundtone 100.";
    ASSERT_GE(PressAndHear("ctrl+k", "notification " + curve), 0) << Said();
    // Flat review from the focused button, one line up at a time to the top of the window.
    ASSERT_GE(PressAndHear("KP_Up", "Lyt til tonen alene"), 0) << Said();
    int heard = -1;
    for (int line = 0; line < 15 && heard < 0; ++line) {
        heard = PressAndHear("KP_Home", curve, 1500ms); // each line is read at once
    }
    EXPECT_GE(heard, 0) << Said();
}

TEST_F(Orca, OpensTheWindowsMenuAndShowsHintsFromTheKeyboard) {
    ASSERT_GE(PressAndHear("ctrl+F1", "tool tip Du hører EN tone med de brimlere du har valgt  på skyderne."), 0)
        << Said();
    CommandOutput("xdotool key Escape");
    // On a slider, Shift+F10 opens the window's menu, not the scroll bar's.
    ASSERT_GE(PressAndHear("Tab Tab Tab", "Grundtone, sinus slider 100."), 0) << Said();
    // A control without a hint says so rather than nothing.
    ASSERT_GE(PressAndHear("ctrl+F1", "notification Ingen hjælpetekst her"), 0) << Said();
    // The menu opens on its first entry, which is said at once; so does the Menu key's.
    ASSERT_GE(PressAndHear("shift+F10", "Åbn opsætning…"), 0) << Said();
    ASSERT_GE(PressAndHear("Escape", "Grundtone, sinus slider 100."), 0) << Said();
    ASSERT_GE(PressAndHear("Menu", "Åbn opsætning…"), 0) << Said();
    ASSERT_GE(PressAndHear("Escape", "Grundtone, sinus slider 100."), 0) << Said();
    // The vibrato field by its name, once "Vibrato" is ticked: 26 stops on from the slider.
    ASSERT_GE(PressAndHear(Tabs(26), "Vibrato check box not checked."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "checked"), 0) << Said();
    ASSERT_GE(PressAndHear("shift+Tab", "Vibrato, antal Hz"), 0) << Said();
}

// A field's text is read whole, to its last letter, when the focus comes to it. (Orca reads it
// run by run of its text attributes; a field that gave a run of nothing at each offset lost
// its last letter.)
TEST_F(Orca, ReadsAFieldsTextToItsLastLetter) {
    ASSERT_GE(PressAndHear("Tab Tab Tab", "Grundtone, sinus slider 100."), 0) << Said();
    ASSERT_GE(PressAndHear(Tabs(26), "Vibrato check box not checked."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "checked"), 0) << Said();
    ASSERT_GE(PressAndHear("shift+Tab", "Vibrato, antal Hz"), 0) << Said();
    CommandOutput("xdotool key ctrl+a BackSpace");
    CommandOutput("xdotool type --delay 80 'svæver'");
    std::this_thread::sleep_for(1s);
    ASSERT_GE(PressAndHear("Tab", "Vibrato check box checked."), 0) << Said();
    // Coming back, the whole text is selected and read, "svæver", not "svæve".
    ASSERT_GE(PressAndHear("shift+Tab", "svæver selected."), 0) << Said();
}

// The program alone in a folder, without the guide's file beside it (as on a machine where it
// was copied by hand): F1 then opens the guide's own window.
// An English user's program: Orca walks the window and its menu in English, and hears what a
// preset did, a value in its unit and a harmonic's numbers with English note names.
class OrcaInEnglish : public Orca {
protected:
    std::string Locale() override { return "en_GB.UTF-8"; }
    std::string FirstButton() override { return "Play the tone alone"; }
};

TEST_F(OrcaInEnglish, WalksTheWindowAndItsMenuInEnglish) {
    const std::vector<std::vector<std::string>> stops = {
        {"Just triad push button.", "Here you hear a triad with a JUST fifth and a JUST major third."},
        {"Equal-tempered triad push button.",
         "Here you hear a triad with an EQUAL-TEMPERED fifth and an EQUAL-TEMPERED major third."},
        {"Fundamental, sine slider 100.", "amplitude 100."},
        {"Overtone 1, sine slider 0.", "amplitude 0."},
    };
    for (const std::vector<std::string> &stop : stops) {
        SCOPED_TRACE(stop.front());
        const std::size_t from = reader_->Spoken().size();
        CommandOutput("xdotool key Tab");
        ASSERT_EQ(reader_->WaitToSay(stop.front(), from, 10s), static_cast<int>(from)) << Said();
        ASSERT_EQ(reader_->WaitToSay(stop[1], from + 1, 5s), static_cast<int>(from + 1)) << Said();
    }
    // Eighteen stops on, past the cosine sliders and the volume: the length, in seconds.
    ASSERT_GE(PressAndHear(Tabs(18), "Length 2.5 seconds spin button."), 0) << Said();
    ASSERT_GE(PressAndHear("Right", "2.55 seconds"), 0) << Said();
    ASSERT_GE(PressAndHear("Tab Tab Tab", "Sawtooth push button."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "notification Sawtooth: 14 harmonics set."), 0) << Said();
    ASSERT_GE(MenuDownTo("Language"), 0) << Said();
    ASSERT_GE(PressAndHear("Escape", "Play the tone alone push button."), 0) << Said();
    ASSERT_GE(PressAndHear("ctrl+d", "Harmonic 1: 440 Hz, A 4, 0 cents, 0.0 dB", 10s), 0) << Said();
    ASSERT_GE(PressAndHear("Down Down", "Harmonic 3: 1320 Hz, E 6, plus 2 cents, minus 9.6 dB"), 0) << Said();
    ASSERT_GE(PressAndHear("s", "Only harmonic 3 is heard; the others are muted."), 0) << Said();
    ASSERT_GE(PressAndHear("alt+e", "fifth, harmonic 2, 1318.5 Hz, and root, harmonic 3, 1320 Hz: beat 1.49 times a second"),
              0) << Said();
    for (const std::string &line : reader_->Spoken()) {
        for (const char *danish : {"deltone", "sinus", "Lyt ", "sekunder"}) {
            EXPECT_EQ(line.find(danish), std::string::npos) << "Danish in English speech: " << line;
        }
    }
}

class OrcaWithTheProgramAlone : public Orca {
protected:
    std::string ProgramPath() override { return testing::ProgramAloneIn(folder_.Path(), STEMNING_BINARY); }
    testing::TemporaryFolder folder_;
};

TEST_F(OrcaWithTheProgramAlone, ReadsTheGuidesOwnWindowThatF1Opens) {
    ASSERT_GE(PressAndHear("F1", "Vejledning label."), 0) << Said(); // the guide's text has the focus
    std::this_thread::sleep_for(1s);
    // Say all (the keypad's plus) reads the guide from the top, its experiments among it.
    ASSERT_GE(PressAndHear("KP_Add", "Forsøg til undervisningen"), 0) << Said();
    EXPECT_GE(reader_->WaitToSay("17,5", 0, 20s), 0) << Said(); // the first experiment's number
}

// A lesson opened with Ctrl+O: the student hears its title and note, the menu's entry names
// the lesson, and the notes opened from it are read.
TEST_F(Orca, HearsTheTitleAndNoteOfALessonItOpens) {
    testing::TemporaryFolder lessons;
    const std::string lesson = (lessons.Path() / "firkant.stemning").string();
    std::filesystem::copy_file(STEMNING_SOURCE_DIR "/data/eksempler/3-firkant-fem.stemning", lesson);
    CommandOutput("xdotool key ctrl+o");
    std::this_thread::sleep_for(1500ms); // the dialog, its file name field focused
    TypeFileName(lesson);
    const std::string heard = "notification Om lektionen: Firkanten bygget af fem deltoner. De fem første ulige deltoner";
    ASSERT_GE(PressAndHear("Return", heard, 15s), 0) << Said();
    // The keyboard is back on the window, where the new setup is played from.
    EXPECT_GE(reader_->WaitToSay("Lyt til tonen alene push button.", 5, 1s), 0) << Said();
    ASSERT_GE(MenuDownTo("Om lektionen: Firkanten bygget af fem deltoner"), 0) << Said();
    ASSERT_GE(PressAndHear("Return", "De fem første ulige deltoner med styrken 1/n."), 0) << Said();
}

// After the save dialog, and after a message about a lesson that cannot be read, the keyboard
// is back where it was, and Orca says where.
TEST_F(Orca, HearsWhereTheKeyboardIsAfterTheSaveDialogAndAMessage) {
    ASSERT_GE(PressAndHear("Tab Tab Tab", "Grundtone, sinus slider 100."), 0) << Said();
    CommandOutput("xdotool key ctrl+s");
    std::this_thread::sleep_for(1500ms); // the dialog, its file name field focused
    ASSERT_GE(PressAndHear("Escape", "Grundtone, sinus slider 100."), 0) << Said();

    testing::TemporaryFolder lessons;
    const std::string lesson = (lessons.Path() / "ikke-en-lektion.stemning").string();
    std::ofstream(lesson) << "not a lesson\n";
    CommandOutput("xdotool key ctrl+o");
    std::this_thread::sleep_for(1500ms);
    TypeFileName(lesson);
    ASSERT_GE(PressAndHear("Return", "ikke-en-lektion.stemning", 15s), 0) << Said(); // the message names the file
    std::this_thread::sleep_for(500ms);
    ASSERT_GE(PressAndHear("Return", "Grundtone, sinus slider 100."), 0) << Said();
}

// The harmonics view, opened by its key: each row is read as its numbers, a solo is told, and
// a tempered triad's beating pair is read the same way.
TEST_F(Orca, ReadsEachHarmonicsNumbersAndATriadsBeatingPair) {
    ASSERT_GE(PressAndHear("Tab Tab Tab", "Grundtone, sinus slider 100."), 0) << Said();
    ASSERT_GE(PressAndHear(Tabs(22), "Savtak push button."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "notification Savtak: 14 deltoner sat."), 0) << Said();
    ASSERT_GE(PressAndHear("ctrl+d", "1. deltone: 440 Hz, a en, 0 cent, 0,0 dB", 10s), 0) << Said();
    ASSERT_GE(PressAndHear("Down Down", "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB"), 0) << Said();
    ASSERT_GE(PressAndHear("s", "Kun 3. deltone høres; de andre er stumme."), 0) << Said();
    ASSERT_GE(PressAndHear("alt+t", "kvint, 2. deltone, 1318,5 Hz, og grundtone, 3. deltone, 1320 Hz: svæver 1,49 gange i sekundet"), 0)
        << Said();
}

// A recording analysed from the menu: the student hears what was found, once the keyboard is
// back on "Lyt til tonen alene".
TEST_F(Orca, HearsWhatTheAnalysisOfARecordingFound) {
    testing::TemporaryFolder folder;
    const std::string wav = (folder.Path() / "savtak.wav").string();
    const HarmonicTable sawtooth = PresetTable(SawtoothPositions);
    const WaveImage image = BuildWaveImage(2500, 127, 196, Voicing{sawtooth, ModeTone});
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
    ASSERT_GE(MenuDownTo("Analysér optagelse…"), 0) << Said();
    CommandOutput("xdotool key Return");
    std::this_thread::sleep_for(1500ms); // the dialog, its file name field focused
    TypeFileName(wav);
    const std::size_t before = reader_->Spoken().size();
    const std::string heard = "notification savtak.wav: grundtone 196,0 Hz, 14 deltoner forklarer 100 %";
    ASSERT_GE(PressAndHear("Return", heard, 15s), 0) << Said();
    EXPECT_GE(reader_->WaitToSay("Lyt til tonen alene push button.", before, 1s), 0) << Said();
    // The note over time, reached by its key, is read as its strongest harmonics.
    ASSERT_GE(PressAndHear("ctrl+shift+t", "Deltonerne over tid", 5s), 0) << Said();
    EXPECT_GE(reader_->WaitToSay("i starten er 1., 2. og 3. deltone stærkest", before, 3s), 0) << Said();
}

// The live tone's entry says its name and whether it is on; and when no sound server can play
// it, the student hears why it went off again.
class OrcaWithSound : public Orca {
protected:
    std::string SoundServerAddress() override {
        EXPECT_TRUE(server_.Started()) << server_.Log();
        return server_.Address();
    }
    testing::PrivateSoundServer server_;
};

TEST_F(OrcaWithSound, SaysTheLiveToneEntryAndWhetherItIsOn) {
    const std::string entry = "Lyt vedvarende til tonen check box";
    // Space ticks the entry as Enter does, and unticks it.
    ASSERT_GE(MenuDownTo(entry + " not checked."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "Lyt til tonen alene push button."), 0) << Said();
    ASSERT_GE(MenuDownTo(entry + " checked."), 0) << Said();
    ASSERT_GE(PressAndHear("space", "Lyt til tonen alene push button."), 0) << Said();
    ASSERT_GE(MenuDownTo(entry + " not checked."), 0) << Said();
    ASSERT_GE(PressAndHear("Return", "Lyt til tonen alene push button."), 0) << Said();
    ASSERT_GE(MenuDownTo(entry + " checked."), 0) << Said();
    ASSERT_GE(PressAndHear("Escape", "Lyt til tonen alene push button."), 0) << Said();
    CommandOutput("xdotool key Escape"); // the tone off
    // The other entries as before: the submenu of examples, and an example in it.
    ASSERT_GE(MenuDownTo("Eksempler collapsed."), 0) << Said();
    ASSERT_GE(PressAndHear("Right", "Den tempererede terts svæver."), 0) << Said();
    CommandOutput("xdotool key Escape Escape");
    ASSERT_GE(MenuDownTo(entry + " not checked."), 0) << Said();
    CommandOutput("xdotool key Escape");
    // Ctrl+L, which shows no menu, is heard on and off.
    ASSERT_GE(PressAndHear("ctrl+l", "notification Vedvarende tone til"), 0) << Said();
    ASSERT_GE(PressAndHear("ctrl+l", "notification Vedvarende tone fra"), 0) << Said();
    // The server goes away under the tone.
    CommandOutput("xdotool key ctrl+l");
    std::this_thread::sleep_for(500ms);
    server_.Kill();
    EXPECT_GE(reader_->WaitToSay("notification Lyt vedvarende til tonen er slået fra: ingen lydserver", 0, 10s), 0)
        << Said();
}

} // namespace
} // namespace stemning
