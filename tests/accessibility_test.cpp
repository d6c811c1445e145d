// What a screen reader sees of the real program: its accessible tree read over AT-SPI on a
// private session bus, as Orca reads it.
#include "support/accessibility.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace stemning {
namespace {

using testing::CommandOutput;
using namespace std::chrono_literals;

struct Node {
    std::string role, name, description, value, labelledBy;
    bool focused = false;
    std::string text;
};

std::vector<Node> ParseTable(const std::string &table) {
    std::vector<Node> nodes;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        fields.resize(7);
        nodes.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5] == "1", fields[6]});
    }
    return nodes;
}

std::vector<std::string> HarmonicSliderNames() {
    std::vector<std::string> names;
    for (const char *part : {"sinus", "cosinus"}) {
        for (int k = 0; k < 14; ++k) {
            names.push_back((k == 0 ? std::string("Grundtone") : std::to_string(k) + ". overtone") + ", " + part);
        }
    }
    return names;
}

class ScreenReader : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(bus_.Started());
        StartBinary(STEMNING_BINARY, "unix:/nonexistent", {}, bus_.ProgramEnvironment());
        ASSERT_FALSE(window_.empty()) << ProgramLog();
        std::this_thread::sleep_for(700ms); // the start-up redraw
    }

    std::map<std::string, Node> Sliders() {
        std::map<std::string, Node> sliders;
        for (const Node &node : ParseTable(bus_.Client({"table"}))) {
            if (node.role == "slider" || node.role == "spin button") {
                sliders[node.name] = node;
            }
        }
        return sliders;
    }

    Node Plot() {
        for (const Node &node : ParseTable(bus_.Client({"table"}))) {
            if (node.name == "Kurveform") {
                return node;
            }
        }
        return {};
    }

    testing::PrivateSessionBus bus_;
};

TEST_F(ScreenReader, NamesEverySliderAndReadsTheValuesTheWindowShows) {
    auto sliders = Sliders();
    std::vector<std::string> expected = HarmonicSliderNames();
    for (const char *name : {"Volumen", "Længde", "Frekvens"}) {
        expected.push_back(name);
    }
    std::vector<std::string> names;
    for (const auto &[name, node] : sliders) {
        names.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    EXPECT_EQ(sliders["Grundtone, sinus"].value, "100"); // the top of the slider
    EXPECT_EQ(sliders["3. overtone, cosinus"].value, "0");
    EXPECT_EQ(sliders["Volumen"].value, "60");
    // The sliders whose values have units offer their values in those units, and show them
    // with the units as the text of a spin button, which is what a screen reader reads.
    EXPECT_EQ(sliders["Længde"].value, "2.5");
    EXPECT_EQ(sliders["Længde"].text, "2,5 sekunder");
    EXPECT_EQ(sliders["Længde"].role, "spin button");
    EXPECT_EQ(sliders["Frekvens"].value, "440");
    EXPECT_EQ(sliders["Frekvens"].text, "440 Hz");
    EXPECT_EQ(sliders["Volumen"].role, "slider");
    // No readout labels a harmonic slider, since a screen reader would speak the label
    // instead of the name; the amplitude is the sine slider's description. The horizontal
    // sliders are labelled by their captions, which are their names.
    EXPECT_EQ(sliders["Grundtone, sinus"].description, "amplitude 100");
    EXPECT_EQ(sliders["Grundtone, cosinus"].description, "");
    EXPECT_EQ(sliders["Volumen"].labelledBy, "Volumen");
    EXPECT_EQ(sliders["Frekvens"].labelledBy, "Frekvens");
    for (const std::string &name : HarmonicSliderNames()) {
        EXPECT_EQ(sliders[name].labelledBy, "") << name;
    }
    EXPECT_EQ(Plot().role, "image");
    EXPECT_EQ(Plot().description, "To perioder af bølgeformen. Amplituder: grundtone 100.");

    // After "Savtak", pressed as a screen reader's user does.
    int status = -1;
    bus_.Client({"press", "Savtak"}, &status);
    ASSERT_EQ(status, 0);
    std::this_thread::sleep_for(300ms);
    sliders = Sliders();
    const char *sawtooth[] = {"100", "50", "33", "25", "20", "17", "14", "12", "11", "10", "9", "8", "8", "7"};
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(sliders[HarmonicSliderNames()[k]].value, sawtooth[k]) << HarmonicSliderNames()[k];
        EXPECT_EQ(sliders[HarmonicSliderNames()[k]].description, std::string("amplitude ") + sawtooth[k]);
        EXPECT_EQ(sliders[HarmonicSliderNames()[14 + k]].value, "0");
    }
    EXPECT_EQ(Plot().description,
              "To perioder af bølgeformen. Amplituder: grundtone 100, 1. overtone 50, 2. overtone 33, 3. overtone 25, "
              "4. overtone 20, 5. overtone 17, 6. overtone 14, 7. overtone 12, 8. overtone 11, 9. overtone 10, "
              "10. overtone 9, 11. overtone 8, 12. overtone 8, 13. overtone 7.");
}

TEST_F(ScreenReader, HearsAValueChangeWithTheValueTheWindowShows) {
    struct Case {
        const char *name, *set, *heard, *text;
    };
    // The sliders with units are set in those units: seconds and hertz.
    const Case cases[] = {
        {"4. overtone, sinus", "40", "40", ""},
        {"Længde", "1.25", "1.25", "1,25 sekunder"},
        {"Frekvens", "262", "262", "262 Hz"},
    };
    for (const Case &c : cases) {
        int status = -1;
        const std::string heard = bus_.Client({"announce", c.name, c.set}, &status);
        EXPECT_EQ(status, 0) << heard;
        EXPECT_NE(heard.find(std::string(c.name) + "\t" + c.heard + "\n"), std::string::npos) << heard;
        EXPECT_EQ(Sliders()[c.name].text, c.text);
    }
    EXPECT_EQ(Sliders()["4. overtone, sinus"].description, "amplitude 40"); // the readout followed
}

TEST_F(ScreenReader, ASliderMovedByTheKeyboardKeepsTheFocus) {
    CommandOutput("xdotool windowfocus --sync " + window_);
    // From "Lyt til tonen alene" three Tabs reach the fundamental's sine slider.
    CommandOutput("xdotool key --delay 50 Tab Tab Tab Down Down Down");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(bus_.Client({"focused"}), "slider\tGrundtone, sinus\t97\n");
}

// A screen reader asks for the word and the sentence at every offset of the window's texts, the
// very end included (where Qt 6.4's own search never returned and froze the program), and the
// window answers every question.
TEST_F(ScreenReader, AnswersForTheWordAndTheSentenceAtTheEndOfEveryText) {
    const struct {
        const char *name;
        const char *found; // a line the answers hold: an offset, its word, its sentence
    } texts[] = {
        {"Vibrato, antal Hz", "0\t4\t4\n"},
        {"Frekvens", "4\tHz\t440 Hz\n"},
        {"Kurveform", "\t100\tAmplituder: grundtone 100.\n"},
    };
    for (const auto &text : texts) {
        SCOPED_TRACE(text.name);
        int status = -1;
        const std::string words = bus_.Client({"words", text.name}, &status);
        EXPECT_EQ(status, 0) << words;
        EXPECT_NE(words.find(text.found), std::string::npos) << words;
        // At the end there is no word and no sentence, and the answer says so.
        EXPECT_TRUE(words.size() > 3 && words.compare(words.size() - 3, 3, "\t\t\n") == 0) << words;
    }
    EXPECT_TRUE(program_.Running());
}

// A lesson opened from the file manager: "stemning FILE" starts the window with its setup.
TEST(ProgramWithALesson, OpensTheWindowWithTheSetupOfTheFileItIsGiven) {
    testing::PrivateDisplay display;
    ASSERT_TRUE(display.Started());
    testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Started());
    testing::TemporaryFolder folder;
    const auto lessonFile = folder.Path() / "lektion.stemning";
    std::ofstream(lessonFile) << R"({"format": "stemning-setup", "version": 1,
        "sine": [100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
        "frequency": 220})";
    std::vector<std::string> environment = bus.ProgramEnvironment();
    environment.insert(environment.end(), {"DISPLAY=" + display.Name(), "PULSE_SERVER=unix:/nonexistent",
                                           "XDG_RUNTIME_DIR=" + folder.Path().string(), "HOME=" + folder.Path().string()});
    testing::ChildProcess program({STEMNING_BINARY, lessonFile.string()}, environment, {}, folder.Path() / "log");
    std::map<std::string, Node> sliders;
    testing::WaitFor(
        [&] {
            sliders.clear();
            for (const Node &node : ParseTable(bus.Client({"table"}))) {
                if (node.role == "slider" || node.role == "spin button") {
                    sliders[node.name] = node;
                }
            }
            return sliders["Frekvens"].text == "220 Hz";
        },
        30s);
    EXPECT_EQ(sliders["Frekvens"].text, "220 Hz");
    EXPECT_EQ(sliders["1. overtone, sinus"].value, "50");
    EXPECT_EQ(sliders["1. overtone, sinus"].description, "amplitude 50");
}

} // namespace
} // namespace stemning
