// The guide in every language: the English guide gives every number the Danish one gives, names
// notes as the program's English does, and is the one the window shows in English, with the
// pictures of the English window; the Danish guide stays the program's own.
#include "catalogue.h"
#include "guide_window.h"
#include "harmonic_numbers.h"
#include "presets.h"
#include "support/in_language.h"
#include "support/processes.h"
#include "support/window_fixture.h"

#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace stemning {
namespace {

namespace fs = std::filesystem;
const fs::path Guides = STEMNING_GUIDE_FOLDER;

std::string PlainText(const fs::path &page) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(testing::ReadFile(page)));
    return document.toPlainText().simplified().toStdString();
}

// Every number the text gives, with a decimal point for a decimal comma, sorted; the digits of
// a note's or a key's name (e3, E6, F1) are not numbers.
std::vector<std::string> Numbers(const std::string &text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const bool named = i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]));
        std::string number;
        while (i < text.size()) {
            const char c = text[i];
            const bool decimal = (c == ',' || c == '.') && !number.empty() && i + 1 < text.size() &&
                                 std::isdigit(static_cast<unsigned char>(text[i + 1]));
            if (!std::isdigit(static_cast<unsigned char>(c)) && !decimal) {
                break;
            }
            number += c == ',' ? '.' : c;
            ++i;
        }
        if (!named) {
            found.push_back(number);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(GuideInEnglish, GivesEveryNumberOfTheDanishGuideAndNoOther) {
    const std::string danish = PlainText(Guides / "index.html"), english = PlainText(Guides / "en/index.html");
    ASSERT_NE(english, danish);
    EXPECT_EQ(english.rfind("Guide to Stemning", 0), 0u) << english.substr(0, 80);
    EXPECT_EQ(Numbers(english), Numbers(danish));
    // The same page around them: its language, anchors and pictures.
    const std::string html = testing::ReadFile(Guides / "en/index.html");
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
    for (const char *part : {"id=\"vinduet\"", "id=\"gemme\"", "id=\"taster\"", "id=\"forsog\"", "href=\"#forsog\"",
                             "src=\"vindue.png\"", "src=\"savtak.png\""}) {
        EXPECT_NE(html.find(part), std::string::npos) << part;
    }
}

TEST(GuideInEnglish, NamesTheNotesAndBeatsAsTheProgramsEnglishDoes) {
    const std::string english = PlainText(Guides / "en/index.html");
    testing::InLanguage inEnglish("en");
    const auto rows = HarmonicRows(PresetTable(SawtoothPositions), 440);
    const std::string third = rows[2].note.written, seventh = rows[6].note.written;
    EXPECT_EQ(third, "E6");
    EXPECT_EQ(seventh, "G7");
    EXPECT_NE(english.find("at 1320 Hz, 2 cents above " + third), std::string::npos);
    EXPECT_NE(english.find("at 3080 Hz, 31 cents below " + seventh), std::string::npos);
    std::vector<std::string> beats;
    for (const BeatPair &pair : TriadBeatPairs(PresetTable(SawtoothPositions), ModeTempered, 440)) {
        beats.push_back(BeatPairText(pair).substr(0, BeatPairText(pair).find(':')));
    }
    for (const char *beat : {"1.49 Hz", "17.46 Hz"}) {
        EXPECT_NE(std::find(beats.begin(), beats.end(), beat), beats.end()) << beat;
        EXPECT_NE(english.find(beat), std::string::npos) << beat;
    }
}

class GuideWindowIn : public testing::WindowTest, public ::testing::WithParamInterface<const char *> {};

// The window in a language shows that language's guide and that language's pictures; Danish,
// and a language without a guide of its own, the Danish ones.
TEST_P(GuideWindowIn, ShowsTheGuideAndPicturesOfTheLanguageInUse) {
    const std::string code = GetParam();
    testing::InLanguage language(code);
    ui::GuideWindow *guide = form_->ShowGuide();
    ASSERT_NE(guide, nullptr);
    const QTextBrowser *browser = guide->Browser();
    const bool english = code == "en";
    EXPECT_EQ(browser->documentTitle().toStdString(), english ? "Guide to Stemning" : "Vejledning til Stemning");
    EXPECT_EQ(guide->windowTitle().toStdString(), english ? "Guide" : text::Tr("Vejledning"));
    const fs::path pictures = fs::path(STEMNING_SOURCE_DIR) / "data/guide" / (english ? "en" : "");
    for (const char *picture : {"vindue.png", "savtak.png"}) {
        const QVariant shown = const_cast<QTextBrowser *>(browser)->loadResource(QTextDocument::ImageResource,
                                                                                 QUrl(QString::fromLatin1(picture)));
        EXPECT_EQ(shown.toByteArray().toStdString(), testing::ReadFile(pictures / picture)) << picture;
    }
    guide->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideWindowIn, ::testing::Values("da", "en", "qps"));

} // namespace
} // namespace stemning
