// The real program binary in a real window (a private Xvfb), playing through a private sound
// server, driven with xdotool as a user's mouse would.
#include "render_and_play.h"
#include "support/display.h"
#include "support/program_fixture.h"
#include "support/sound_server.h"
#include "support/tables.h"
#include "support/accessibility.h"
#include "support/wayland.h"
#include "support/window_pinger.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace stemning {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::CommandOutput;

class Program : public testing::ProgramTest {
protected:
    // `wrapper` is a command line to run the program under, such as strace in the sound test.
    void Start(const std::string &soundServer, const std::vector<std::string> &wrapper = {}) {
        StartBinary(STEMNING_BINARY, soundServer, wrapper);
    }

    // The window as the X server shows it once its start-up curve stands, started anew under
    // each of `environments` (entries added to the test's own).
    std::vector<std::string> PicturesUnder(const std::vector<std::vector<std::string>> &environments) {
        std::vector<std::string> pictures;
        for (const auto &environment : environments) {
            StartBinary(STEMNING_BINARY, "unix:/nonexistent", {}, environment);
            if (window_.empty()) {
                ADD_FAILURE() << ProgramLog();
                return {};
            }
            std::this_thread::sleep_for(800ms);
            pictures.push_back(CommandOutput("import -window " + window_ + " ppm:- 2>/dev/null"));
            program_.Stop(SIGTERM);
        }
        return pictures;
    }
};

TEST_F(Program, OpensItsFixedSizeWindow) {
    // No sound server listens at this address: the window has to open without one.
    Start("unix:/nonexistent/socket");
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    // Gives the size and the place together. Centred, the left edge is (1024 - 631) / 2 = 196.5,
    // which shows as 196 below.
    const std::string info = CommandOutput("xwininfo -id " + window_);
    EXPECT_NE(info.find("Width: 631"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 629"), std::string::npos) << info;
    const std::string name = CommandOutput("xprop -id " + window_ + " _NET_WM_NAME");
    EXPECT_NE(name.find("\"Ren og tempereret stemning" + std::string(33, ' ') + "Quorvale\""),
              std::string::npos) << name;
    const std::string hints = CommandOutput("xprop -id " + window_ + " WM_NORMAL_HINTS");
    // Equal minimum and maximum sizes are how an X window tells the window manager that it cannot
    // be resized.
    EXPECT_NE(hints.find("minimum size: 631 by 629"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 631 by 629"), std::string::npos) << hints;
    // Centred on the 1024 x 768 screen.
    EXPECT_NE(info.find("Absolute upper-left X:  196"), std::string::npos) << info;
    std::this_thread::sleep_for(700ms);
    Screenshot("start");
    EXPECT_TRUE(program_.Running());
}

// Runs its tests once for each kind of sound server listed at the end of the file.
class ProgramOnServer : public Program, public ::testing::WithParamInterface<testing::ServerKind> {};

TEST_P(ProgramOnServer, PlaysTheSawtoothTriadClickedWithTheMouse) {
    const auto server = testing::StartSoundServer(GetParam());
    ASSERT_TRUE(server->Started()) << server->Log();
    testing::SinkRecorder recorder(*server);
    ASSERT_TRUE(recorder.Started());
    const auto trace = log_.Path() / "files.trace";
    // strace follows threads and children (-f) and notes the calls that take a file name. Its
    // notes go to a file of their own, so they do not mix with what the program writes.
    Start(server->Address(), {"strace", "-f", "-qq", "-e", "trace=%file", "-o", trace.string()});
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    std::this_thread::sleep_for(700ms);
    const std::string kind = testing::ServerName(GetParam());
    Screenshot("before-savtak-" + kind);

    ClickAt(512 + 52, 456 + 8); // "Savtak"
    std::this_thread::sleep_for(300ms);
    Screenshot("savtak-" + kind);
    ClickAt(512 + 52, 248 + 12); // "Ren treklang": 2.5 s at the default settings
    // While it plays, the desktop's mixer sees the program by name and the sound by its button.
    std::string streams;
    // The stream is listed only while the sound exists, so the mixer is polled rather than asked
    // once. `streams` keeps the last listing for the checks after the program has stopped.
    testing::WaitFor(
        [&] {
            streams = server->Pactl("list sink-inputs");
            return streams.find("media.name") != std::string::npos;
        },
        2000ms);
    const std::string clients = server->Pactl("list clients");
    // Longer than the 2.5 s of the triad, so the recording holds it whole.
    std::this_thread::sleep_for(3000ms);
    Screenshot("after-ren-treklang-" + kind);
    const auto recorded = recorder.Finish();
    program_.Stop(SIGTERM);

    for (const char *expected : {"media.name = \"Ren treklang\"", "media.role = \"music\""}) {
        EXPECT_NE(streams.find(expected), std::string::npos) << expected << " not in\n" << streams;
    }
    for (const char *expected : {"application.name = \"Stemning\"", "application.id = \"dk.quorvale.Stemning\"",
                                 "application.icon_name = \"dk.quorvale.Stemning\"", "application.version = \""}) {
        EXPECT_NE(clients.find(expected), std::string::npos) << expected << " not in\n" << clients;
    }

    // The nth partial has about 100 / n percent: 100 / 6 becomes 17 and 100 / 14 becomes 7. The
    // table has to agree with the one the button sets, or the samples below will not be found.
    const HarmonicTable sawtooth = testing::MakeTable({100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7});
    const WaveImage image = BuildWaveImage(2500, 60, 440, Voicing{sawtooth, ModePure});
    // The first 46 bytes of the image are not samples and never reach the recording.
    const std::vector<std::uint8_t> samples(image.begin() + 46, image.end());
    EXPECT_TRUE(testing::FindRecording(recorded, samples, SampleRate / 50))
        << "the recording of " << recorded.size() << " bytes does not hold the sawtooth triad";

    // The program writes no file: every open for writing, creation or removal is listed.
    std::ifstream in(trace);
    // Matches flags that allow writing and calls that create, rename or remove. An openat with
    // O_WRONLY|O_CREAT matches, one with O_RDONLY does not. The parenthesis after the call names
    // keeps them from matching the start of a longer name.
    const std::regex writes(R"((O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)|\b(mkdir|mkdirat|unlink|unlinkat|rename|renameat2?|creat)\()");
    std::vector<std::string> offending;
    for (std::string line; std::getline(in, line);) {
        // A call that returned -1 changed nothing on disk.
        if (!std::regex_search(line, writes) || line.find(" = -1 ") != std::string::npos) {
            continue;
        }
        // The quote after /.config ends the path, so creating that folder is let through while a
        // settings file inside it would still be listed.
        if (line.find("\"/dev/") != std::string::npos || line.find("/.cache/") != std::string::npos ||
            line.find("/.config/pulse") != std::string::npos || line.find("/.config\"") != std::string::npos) {
            continue; // devices, the system's caches (fonts) and the sound client's own cookie
        }
        offending.push_back(line);
    }
    std::string listed;
    for (const auto &line : offending) {
        listed += line + "\n";
    }
    EXPECT_TRUE(offending.empty()) << listed;
}

TEST_F(Program, StaysAliveWhileASoundPlaysAndHandlesAQueuedClickAfterIt) {
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    testing::SinkRecorder recorder(server);
    ASSERT_TRUE(recorder.Started());
    Start(server.Address());
    ASSERT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
    testing::WindowPinger pinger(display_.Name());
    ASSERT_TRUE(pinger.Connected());
    const auto window = static_cast<xcb_window_t>(std::stoul(window_));
    std::this_thread::sleep_for(700ms);
    // Each click adds 50 ms. The longer tone makes room for the pings: 300 ms and twelve rounds of
    // 200 ms come to 2.7 s, within its 3 s.
    for (int step = 0; step < 10; ++step) {
        ClickAt(16 + 150 - 6, 60 + 8); // the duration's right arrow: 2.5 s becomes 3 s
    }
    // Checked before any sound, so that a missing answer later can be put down to the sound and
    // not to the pinger.
    ASSERT_TRUE(pinger.Ping(window, 1000ms)) << "the idle window does not answer pings";

    ClickAt(512 + 52, 184 + 12); // "Lyt til tonen alene"
    std::this_thread::sleep_for(300ms);
    std::vector<long> answers;
    std::string exposed; // the plot area, uncovered during the sound
    for (int i = 0; i < 12; ++i) {
        // The round is timed from here, so the time an answer takes does not add to the 200 ms
        // between pings.
        const auto sent = Clock::now();
        const auto answer = pinger.Ping(window, 1000ms);
        // No answer within a second counts as -1, which the range check below refuses.
        answers.push_back(answer ? static_cast<long>(answer->count()) : -1);
        if (i == 4) {
            // Roughly 1.1 s into the tone, so well over a second of it is left for the click to
            // wait through.
            ClickAt(512 + 52, 248 + 12); // "Ren treklang", clicked while the tone plays
        }
        if (i == 1) {
            // Cover the plot and uncover it: the window paints it again during the sound.
            const std::string geometry = CommandOutput("xwininfo -id " + window_);
            // 22 is the length of the label "Absolute upper-left X:"; stoi skips the spaces after
            // it.
            const int left = std::stoi(geometry.substr(geometry.find("Absolute upper-left X:") + 22));
            const int top = std::stoi(geometry.substr(geometry.find("Absolute upper-left Y:") + 22));
            // The cover is placed on the screen, so the window's own position is added. The
            // picture below is cropped in window coordinates, 230 and 10, and shows the same 340 x
            // 160 area.
            pinger.Cover(left + 230, top + 10, 340, 160, 100ms);
            // Time for the window to paint the uncovered part before its picture is taken.
            std::this_thread::sleep_for(150ms);
            exposed = CommandOutput("import -window " + window_ + " -crop 340x160+230+10 +repage -depth 8 ppm:- 2>/dev/null");
        }
        std::this_thread::sleep_until(sent + 200ms);
    }
    // By now about 0.3 s of the tone and the 3 s triad remain, 3.3 s in all.
    std::this_thread::sleep_for(3500ms); // the rest of the tone and the whole triad
    const auto recorded = recorder.Finish();
    program_.Stop(SIGTERM);

    std::string listed;
    for (long a : answers) {
        listed += std::to_string(a) + " ";
    }
    // A window held up by the sound would answer only after it, far beyond 100 ms.
    for (long a : answers) {
        EXPECT_TRUE(a >= 0 && a <= 100) << "answers to pings during the sound (ms): " << listed;
    }
    // The uncovered plot shows the window again: its grey and its black curve, none of the
    // white cover left.
    const auto header = exposed.find("255\n");
    // The "255" line is the last of the P6 header, and the pixels start four bytes after its first
    // digit.
    ASSERT_NE(header, std::string::npos) << "no picture of the plot was taken";
    std::size_t white = 0, black = 0, grey = 0;
    for (std::size_t p = header + 4; p + 2 < exposed.size(); p += 3) {
        const auto r = static_cast<unsigned char>(exposed[p]), g = static_cast<unsigned char>(exposed[p + 1]),
                   b = static_cast<unsigned char>(exposed[p + 2]);
        white += r == 0xFF && g == 0xFF && b == 0xFF;
        black += r == 0 && g == 0 && b == 0;
        grey += r == 0xB4 && g == 0xB4 && b == 0xB4;
    }
    // The area has 340 * 160 = 54400 pixels. White left over would be the cover, while the limits
    // for black and grey make sure that the curve and the background are really there.
    EXPECT_EQ(white, 0u) << "the covered part was not painted again during the sound";
    EXPECT_GT(black, 300u) << "the curve is missing after the exposure";
    EXPECT_GT(grey, 40000u);
    const HarmonicTable sine = StartupHarmonicTable();
    // 3000 ms, the duration the ten clicks have set; the default 2500 would give other samples.
    const WaveImage tone = BuildWaveImage(3000, 60, 440, Voicing{sine, ModeTone});
    const WaveImage triad = BuildWaveImage(3000, 60, 440, Voicing{sine, ModePure});
    const std::vector<std::uint8_t> toneSamples(tone.begin() + 46, tone.end());
    const std::vector<std::uint8_t> triadSamples(triad.begin() + 46, triad.end());
    const auto toneAt = testing::FindRecording(recorded, toneSamples, SampleRate / 50);
    const auto triadAt = testing::FindRecording(recorded, triadSamples, SampleRate / 50);
    // These two must stop the test, as the gap below is computed from both positions.
    ASSERT_TRUE(toneAt) << "the 3 s tone is not in the recording";
    ASSERT_TRUE(triadAt) << "the triad clicked during the tone was not played";
    // The queued click takes effect right after the tone, not during it.
    const auto gap = static_cast<long>(*triadAt) - static_cast<long>(*toneAt + toneSamples.size());
    // The gap is counted in samples from the end of the tone. It may be 20 ms negative, since the
    // positions found are not exact, and at most 200 ms long, which a triad started during the
    // tone or much later would miss.
    EXPECT_GE(gap, -SampleRate / 50);
    EXPECT_LE(gap, SampleRate / 5) << "the triad began " << gap << " samples after the tone";
}

// The bounding box of the runs of one colour, at least `shortest` pixels long in a row, in a
// picture (read through ImageMagick). A window's background is such runs; the compositor's
// patterned background holds the same grey only in scattered pixels.
std::optional<std::array<int, 4>> ColourBox(const std::filesystem::path &png, std::array<unsigned char, 3> colour,
                                            int shortest = 50) {
    const std::string ppm = CommandOutput("convert '" + png.string() + "' -depth 8 ppm:-");
    std::istringstream in(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    // The magic comes first: after empty output the stream has failed and `start` means nothing.
    // The size check keeps `matches` within the string.
    if (magic != "P6" || ppm.size() < start + static_cast<std::size_t>(width) * height * 3) {
        return std::nullopt;
    }
    const auto matches = [&](int x, int y) {
        const char *p = ppm.data() + start + (static_cast<std::size_t>(y) * width + x) * 3;
        return static_cast<unsigned char>(p[0]) == colour[0] && static_cast<unsigned char>(p[1]) == colour[1] &&
               static_cast<unsigned char>(p[2]) == colour[2];
    };
    // An inside-out box that the first run turns right. `right` stays -1 when no run is long
    // enough.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        // Has no step of its own, because the body moves x past the run it has just measured.
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && matches(end, y)) {
                ++end;
            }
            // `end` is one past the run: 631 matching pixels from x=10 give end = 641 and a last
            // column of 640.
            if (end - x >= shortest) {
                left = std::min(left, x);
                right = std::max(right, end - 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            // On a pixel of another colour `end` equals x, and without the x + 1 the loop would
            // stand still.
            x = std::max(end, x + 1);
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return std::array<int, 4>{left, top, right - left + 1, bottom - top + 1};
}

TEST(ProgramOnWayland, OpensAtItsSizeAndPlaysTheToneWhenItsButtonIsPressed) {
    testing::PrivateWayland compositor;
    ASSERT_TRUE(compositor.Started()) << compositor.Log();
    testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Started());
    testing::PrivateSoundServer server;
    ASSERT_TRUE(server.Started()) << server.Log();
    testing::SinkRecorder recorder(server);
    ASSERT_TRUE(recorder.Started());
    testing::TemporaryFolder runtime, logs;
    // XDG_RUNTIME_DIR is meant to be open to its owner alone.
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    std::vector<std::string> environment = {"PULSE_SERVER=" + server.Address(), "XDG_RUNTIME_DIR=" + runtime.Path().string(),
                                            "HOME=" + runtime.Path().string(),
                                            // Without the client-side title bar the window is its client area alone.
                                            "QT_WAYLAND_DISABLE_WINDOWDECORATION=1"};
    for (const auto &variable : compositor.ProgramEnvironment()) {
        environment.push_back(variable);
    }
    for (const auto &variable : bus.ProgramEnvironment()) {
        environment.push_back(variable);
    }
    testing::ChildProcess program({STEMNING_BINARY}, environment, {}, logs.Path() / "program.log");
    // The screen reader's path in: press "Lyt til tonen alene" over AT-SPI. Weston's headless
    // output has no seat that could click or type.
    int status = -1;
    const std::string pressed = bus.Client({"press", "Lyt til tonen alene"}, &status);
    EXPECT_EQ(status, 0) << pressed;
    // A loaded machine may show a frame of the window on its way to the screen: the window is
    // measured once two screenshots in a row agree.
    const auto measuredFrom = std::chrono::steady_clock::now();
    std::filesystem::path shot;
    std::optional<std::array<int, 4>> window, previous;
    std::string boxes;
    // `previous` is empty in the first round, so at least two screenshots are taken. The loop ends
    // when two boxes in a row agree or after 5 s, and then the last box is the one checked.
    do {
        std::this_thread::sleep_for(300ms);
        previous = window;
        shot = compositor.Screenshot();
        window = shot.empty() ? std::nullopt : ColourBox(shot, {0xB4, 0xB4, 0xB4}); // the window's background
        if (window) {
            boxes += " " + std::to_string((*window)[2]) + "x" + std::to_string((*window)[3]);
        }
    } while ((!window || window != previous) && std::chrono::steady_clock::now() - measuredFrom < 5s);
    // The button was pressed before `measuredFrom`, so 3 s from there outlast the 2.5 s tone even
    // if the window was measured at once. The 500 ms apply when measuring took longer.
    std::this_thread::sleep_until(std::max(measuredFrom + 3s, std::chrono::steady_clock::now() + 500ms));
    const auto recorded = recorder.Finish();
    program.Stop(SIGTERM);
    const std::string programLog = testing::ReadFile(logs.Path() / "program.log");

    ASSERT_FALSE(shot.empty()) << compositor.Log();
    std::filesystem::create_directories(testing::ScreenshotFolder());
    // The compositor's picture is copied to the folder for screenshots; overwriting lets the test
    // run again over an older copy.
    std::filesystem::copy_file(shot, testing::ScreenshotFolder() / "wayland.png",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(window) << programLog;
    EXPECT_EQ((*window)[2], 631) << "measured in turn:" << boxes << "\n" << programLog;
    EXPECT_EQ((*window)[3], 629) << "measured in turn:" << boxes << "\n" << programLog;
    const HarmonicTable sine = StartupHarmonicTable();
    const WaveImage tone = BuildWaveImage(2500, 60, 440, Voicing{sine, ModeTone});
    EXPECT_TRUE(testing::FindRecording(recorded, {tone.begin() + 46, tone.end()}, SampleRate / 50))
        << "the tone was not played; the program wrote:\n" << programLog;
}

TEST_F(Program, ItsWindowClassIsTheOneTheMenuEntryNames) {
    StartBinary(STEMNING_BINARY, "unix:/nonexistent");
    ASSERT_FALSE(window_.empty()) << ProgramLog();
    const std::string windowClass = CommandOutput("xprop -id " + window_ + " WM_CLASS");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(windowClass, match, std::regex("WM_CLASS\\(STRING\\) = \"[^\"]*\", \"([^\"]*)\"")))
        << windowClass;
    const std::string desktop = testing::ReadFile(STEMNING_BUILD_DIR "/data/dk.quorvale.Stemning.desktop");
    EXPECT_NE(desktop.find("\nStartupWMClass=" + match[1].str() + "\n"), std::string::npos) << windowClass;
}

TEST_F(Program, LooksTheSameUnderAnotherStyleOrPaletteFromTheEnvironment) {
    // The last is a GNOME desktop with a dark theme: Qt's GTK platform theme, the dark
    // Adwaita GTK theme and the Adwaita Qt style, all installed.
    const std::vector<std::vector<std::string>> environments = {
        {},
        {"QT_STYLE_OVERRIDE=Windows"},
        {"QT_STYLE_OVERRIDE=Windows", "QT_QPA_PLATFORMTHEME=xdgdesktopportal"},
        {"QT_QPA_PLATFORMTHEME=gtk3", "GTK_THEME=Adwaita:dark", "QT_STYLE_OVERRIDE=Adwaita-Dark"}};
    const std::vector<std::string> pictures = PicturesUnder(environments);
    ASSERT_EQ(pictures.size(), environments.size());
    ASSERT_GT(pictures[0].size(), 631u * 629u * 3u);
    EXPECT_TRUE(pictures[1] == pictures[0]) << "QT_STYLE_OVERRIDE changed the window";
    EXPECT_TRUE(pictures[2] == pictures[0]) << "a platform theme changed the window";
    EXPECT_TRUE(pictures[3] == pictures[0]) << "a dark GTK theme changed the window";
}

// Danish is the design: under a Danish locale, in C, and where the system names a language
// the program does not have, the window is the same pixel for pixel; English changes it.
TEST_F(Program, IsTheDesignedDanishWindowUnlessTheSystemSpeaksEnglish) {
    const std::vector<std::string> pictures = PicturesUnder(
        {{"LANG=C.UTF-8"}, {"LANG=da_DK.UTF-8"}, {"LANG=de_DE.UTF-8", "LANGUAGE=de"}, {"LANG=en_GB.UTF-8"}});
    ASSERT_EQ(pictures.size(), 4u);
    ASSERT_GT(pictures[0].size(), 631u * 629u * 3u);
    EXPECT_TRUE(pictures[1] == pictures[0]) << "a Danish locale changed the window";
    EXPECT_TRUE(pictures[2] == pictures[0]) << "a German locale changed the window";
    EXPECT_TRUE(pictures[3] != pictures[0]) << "the window is not in English under an English locale";
}

TEST(ProgramWithoutDisplay, SaysInOneLineWhyItCannotOpenItsWindow) {
    struct Case {
        std::vector<std::string> environment;
        const char *expected;
    };
    // In the system's language: English under an English locale, the program's Danish in C.
    const Case cases[] = {
        {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG=en_GB.UTF-8"}, "no display found"},
        {{"DISPLAY=:97", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG=en_GB.UTF-8"}, "could not connect to display :97"},
        {{"QT_QPA_PLATFORM=nosuchplatform", "LANG=en_GB.UTF-8"},
         "the Qt platform plugin \"nosuchplatform\" is not installed"},
        {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG=C.UTF-8"},
         "ingen skærm fundet (DISPLAY og WAYLAND_DISPLAY er ikke sat)"},
        {{"QT_QPA_PLATFORM=nosuchplatform", "LANG=da_DK.UTF-8"},
         "kan ikke åbne vinduet: Qt's platform-plugin \"nosuchplatform\" er ikke installeret"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        testing::TemporaryFolder folder;
        std::vector<std::string> environment = c.environment;
        environment.push_back("XDG_RUNTIME_DIR=" + folder.Path().string());
        testing::ChildProcess program({STEMNING_BINARY}, environment, folder.Path() / "out",
                                      folder.Path() / "err");
        EXPECT_EQ(program.Wait(10s), 1);
        const std::string err = testing::ReadFile(folder.Path() / "err");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("stemning: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST(ProgramWithoutDisplay, NamesTheMissingWaylandPlugin) {
    // The program with a Qt whose plugins lack the Wayland platform: a qt.conf beside a copy of
    // the binary points Qt at a plugin folder that holds only the X11 platform.
    testing::TemporaryFolder folder;
    const auto platforms = folder.Path() / "plugins" / "platforms";
    std::filesystem::create_directories(platforms);
    std::filesystem::create_symlink(STEMNING_XCB_PLUGIN, platforms / std::filesystem::path(STEMNING_XCB_PLUGIN).filename());
    std::filesystem::copy_file(STEMNING_BINARY, folder.Path() / "stemning");
    std::ofstream(folder.Path() / "qt.conf") << "[Paths]\nPlugins = " << (folder.Path() / "plugins").string() << "\n";
    testing::ChildProcess program({(folder.Path() / "stemning").string()},
                                  {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY",
                                   "XDG_RUNTIME_DIR=" + folder.Path().string(), "LANG=en_GB.UTF-8"},
                                  folder.Path() / "out", folder.Path() / "err");
    EXPECT_EQ(program.Wait(10s), 1);
    const std::string err = testing::ReadFile(folder.Path() / "err");
    EXPECT_EQ(err, "stemning: cannot open the window: the Qt platform plugin \"wayland\" is not installed "
                   "(on Debian it comes with the package qt6-wayland)\n");
}

// The last argument names the runs after their server, so a failure shows which one it was instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Servers, ProgramOnServer,
                         ::testing::Values(testing::ServerKind::PulseAudio, testing::ServerKind::PipeWire),
                         [](const auto &info) { return std::string(testing::ServerName(info.param)); });

} // namespace
} // namespace stemning
