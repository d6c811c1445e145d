// Text that comes from a file is shown as it is written: markup in a lesson is never drawn,
// and an image it names is never opened, however the file is built.
#include "support/accessibility.h"
#include "support/program_fixture.h"
#include "support/window_pinger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace stemning {
namespace {

using testing::CommandOutput;
using namespace std::chrono_literals;

class ProgramFileText : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(bus_.Started());
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0644), 0);
        std::ofstream(picture_, std::ios::binary) << "not a picture";
    }

    // Everything the program opened, stat()ed or read by name while it ran.
    std::string Trace() const { return testing::ReadFile(trace_); }

    void StartWith(const std::string &lessonText) {
        const std::string lesson = (folder_.Path() / "lektion.stemning").string();
        std::ofstream(lesson, std::ios::binary) << lessonText;
        StartBinary(STEMNING_BINARY, "unix:/nonexistent", {"strace", "-f", "-qq", "-e", "trace=%file", "-o", trace_},
                    bus_.ProgramEnvironment(), {lesson});
    }

    // The name of every label the screen reader finds, one a line: a label's text is its name.
    std::string LabelTexts() const {
        std::string texts;
        std::istringstream in(bus_.Client({"table"}));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("label\t", 0) == 0) {
                const std::size_t name = line.find('\t') + 1;
                texts += line.substr(name, line.find('\t', name) - name) + "\n";
            }
        }
        return texts;
    }

    testing::PrivateSessionBus bus_;
    testing::TemporaryFolder folder_;
    std::string fifo_ = (folder_.Path() / "fifo").string(), picture_ = (folder_.Path() / "billede.png").string();
    std::string trace_ = (folder_.Path() / "files.trace").string();
};

TEST_F(ProgramFileText, ABrokenLessonsMarkupIsQuotedAsWrittenAndItsImagesAreNeverOpened) {
    const std::string markup = "<b>fed</b><img src='" + fifo_ + "'><img src='/dev/zero'><img src='" + picture_ + "'>";
    // An unterminated string: the reason quotes the file's end, markup and all.
    StartWith(R"({"format": "stemning-setup", "title": ")" + markup);
    ASSERT_FALSE(window_.empty()) << ProgramLog();
    std::string labels;
    testing::WaitFor(
        [&] {
            labels = LabelTexts();
            return labels.find("Kunne ikke åbne") != std::string::npos;
        },
        20s);
    ASSERT_NE(labels.find("Kunne ikke åbne"), std::string::npos) << "no message box:\n" << labels << ProgramLog();
    // The last characters of the file, tags and all, stand in the reason as written.
    EXPECT_NE(labels.find("src='" + picture_ + "'>\")"), std::string::npos) << labels;
    EXPECT_NE(labels.find("en tekst mangler sit afsluttende anførselstegn"), std::string::npos) << labels;

    testing::WindowPinger pinger(display_.Name());
    ASSERT_TRUE(pinger.Connected());
    const auto answered = pinger.Ping(static_cast<xcb_window_t>(std::stoul(window_)), 2000ms);
    ASSERT_TRUE(answered) << "the window does not answer";
    EXPECT_LT(*answered, 200ms);
    EXPECT_TRUE(program_.Running());
    program_.Stop(SIGTERM);
    const std::string trace = Trace();
    for (const std::string &named : {fifo_, picture_, std::string("/dev/zero")}) {
        EXPECT_EQ(trace.find("\"" + named + "\""), std::string::npos) << named << " was opened";
    }
}

} // namespace
} // namespace stemning
