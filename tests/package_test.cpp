// The Debian package: what lintian, desktop-file-validate and appstreamcli say of it, what it
// holds, that it is reproducible, and a real install, run and removal on this machine.
#include "render_and_play.h"
#include "support/program_fixture.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace stemning {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;
using namespace std::chrono_literals;

// Path of the .deb under test and the version it must carry, both set by the build. Version is
// compared with the control field, the file name, the packaged changelog and, in the install test,
// what dpkg reports as installed.
const std::string Package = STEMNING_PACKAGE;
const std::string Version = STEMNING_VERSION;

// Single quotes make the shell take spaces, $ and * in a path literally. The text must hold no
// single quote itself, since that would end the quoting early.
std::string Quoted(const std::string &text) { return "'" + text + "'"; }

// Splits at newlines and drops them. A final newline gives no extra empty entry: "a\nb\n" becomes
// two lines, and empty text becomes an empty vector, so the size can be used as a count of lines.
// Empty lines in the middle are kept.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The shell appends lintian's exit status as the last line of the output, so the one comparison at
// the end demands both that lintian printed nothing and that it ended with 0.
TEST(PackageChecks, LintianFindsNothing) {
    ASSERT_TRUE(fs::exists(Package)) << Package;
    std::string report;
    for (const std::string &line : Lines(CommandOutput("lintian --pedantic " + Quoted(Package) + " 2>&1; echo status $?"))) {
        // Lintian prints this line when the tests run as root, which the install test needs. It
        // says nothing about the package, so it is left out of the report.
        if (line != "running with root privileges is not recommended!") {
            report += line + "\n";
        }
    }
    EXPECT_EQ(report, "status 0\n");
}

TEST(PackageChecks, DesktopFileAndAppStreamDataValidate) {
    // The validator is silent about a valid file, so empty output is the whole expectation; stderr
    // is joined in to let a complaint on either stream fail the test.
    EXPECT_EQ(CommandOutput("desktop-file-validate " STEMNING_BUILD_DIR "/data/dk.quorvale.Stemning.desktop 2>&1"), "");
    const std::string appstream =
        CommandOutput("appstreamcli validate --no-net " STEMNING_BUILD_DIR "/data/dk.quorvale.Stemning.metainfo.xml 2>&1; echo status $?");
    // With multiline, ^ matches at the start of each line, so a line beginning with E: or W: fails
    // wherever it stands in the report, while hints of lower severity are let through.
    EXPECT_FALSE(std::regex_search(appstream, std::regex("^[EW]:", std::regex::multiline))) << appstream;
    EXPECT_NE(appstream.find("status 0"), std::string::npos) << appstream;
}

// The desktop's texts are the program's: Danish first, English from the catalogue.
TEST(PackageChecks, DesktopTextsAreDanishWithEnglishFromTheCatalogueAndReleasesFollowTheChangelog) {
    const std::string desktop = testing::ReadFile(STEMNING_BUILD_DIR "/data/dk.quorvale.Stemning.desktop");
    for (const char *key : {"Name", "GenericName", "Comment", "Keywords"}) {
        // The key must start the line and be followed directly by its equals sign. So
        // "GenericName=" cannot stand in for "Name=", and "Name[en]=" cannot stand in for the
        // untranslated entry. The value may not be empty.
        EXPECT_TRUE(std::regex_search(desktop, std::regex("^" + std::string(key) + "=[^\\n]+$", std::regex::multiline))) << key;
        EXPECT_TRUE(std::regex_search(desktop, std::regex("^" + std::string(key) + "\\[en\\]=[^\\n]+$", std::regex::multiline))) << key;
    }
    // The leading newline ties the key to the start of a line. Just the beginning of the sentence
    // is compared, so its end can be reworded without touching the test.
    EXPECT_NE(desktop.find("\nComment=Hør og se"), std::string::npos);
    EXPECT_NE(desktop.find("\nComment[en]=Hear and see"), std::string::npos);
    EXPECT_NE(desktop.find("\nGenericName[en]=Just and Tempered Tuning\n"), std::string::npos);
    const std::string metainfo = testing::ReadFile(STEMNING_BUILD_DIR "/data/dk.quorvale.Stemning.metainfo.xml");
    EXPECT_NE(metainfo.find("<summary xml:lang=\"en\">Hear and see how harmonics shape a tone</summary>"), std::string::npos);
    EXPECT_NE(metainfo.find("<p xml:lang=\"en\">First release: the window"), std::string::npos);
    const std::string mime = testing::ReadFile(STEMNING_BUILD_DIR "/data/dk.quorvale.Stemning.mime.xml");
    EXPECT_NE(mime.find("<comment>Stemning-opsætning</comment>"), std::string::npos);
    EXPECT_NE(mime.find("<comment xml:lang=\"en\">Stemning setup</comment>"), std::string::npos);
    // One release entry for each version in the changelog, newest first.
    auto versions = [](const std::string &text, const std::regex &pattern) {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
            found.push_back((*it)[1]);
        }
        return found;
    };
    const std::string changelog = testing::ReadFile(STEMNING_BUILD_DIR "/data/changelog");
    // A changelog entry opens at the start of a line with the package name and the version in
    // parentheses: "stemning (1.2) ..." gives "1.2". Indented lines of the entry do not match.
    const auto logged = versions(changelog, std::regex("^stemning \\(([^)]+)\\)", std::regex::multiline));
    // With no matches on either side the comparison below would pass on two empty lists, and with
    // a single version it would show nothing about the order.
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(versions(metainfo, std::regex("<release version=\"([^\"]+)\"")), logged);
}

TEST(PackageChecks, ControlFieldsNameTheProgramAndItsDependencies) {
    // Asked for a single field, dpkg-deb prints its value without the name but with a newline,
    // which is why the expected values end in one.
    auto field = [](const char *name) { return CommandOutput("dpkg-deb -f " + Quoted(Package) + " " + name); };
    EXPECT_EQ(field("Package"), "stemning\n");
    EXPECT_EQ(field("Version"), Version + "\n");
    EXPECT_EQ(field("Section"), "education\n");
    EXPECT_EQ(field("Architecture"), "amd64\n");
    // Checks the form alone, a name followed by an address in angle brackets, so the maintainer
    // can change without a change here. regex_match has to cover the whole output, including the
    // final newline.
    EXPECT_TRUE(std::regex_match(field("Maintainer"), std::regex("[^<>]+ <[^@<>]+@[^@<>]+\\.[a-z]+>\n")));
    const std::string depends = field("Depends");
    // A search for part of the text, because the field also carries version limits: "libc6 (>=
    // 2.x)" still counts as libc6. Further dependencies do not fail the test.
    for (const char *library : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libpulse0", "libc6", "fonts-liberation2", "fonts-dejavu-core",
                                "qt6-translations-l10n"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }
    EXPECT_EQ(field("Recommends"), "qt6-wayland, libqt6svg6\n");
    EXPECT_EQ(fs::path(Package).filename(), "stemning_" + Version + "_amd64.deb");
}

// Compares the complete listing with a map from path to mode, so a file that is missing, one too
// many or one with another mode fails alike. A new file in the package must therefore be added
// here. The package is then unpacked to look inside the program, the compressed documents and the
// manuals.
TEST(PackageChecks, HoldsTheProgramItsDesktopFilesAndDocumentsWithStandardModes) {
    std::map<std::string, std::string> expected = {
        {"./usr/bin/stemning", "-rwxr-xr-x"},
        {"./usr/lib/x86_64-linux-gnu/stemning/stemning-audio.so", "-rw-r--r--"},
        {"./usr/share/applications/dk.quorvale.Stemning.desktop", "-rw-r--r--"},
        {"./usr/share/icons/hicolor/scalable/apps/dk.quorvale.Stemning.svg", "-rw-r--r--"},
        {"./usr/share/metainfo/dk.quorvale.Stemning.metainfo.xml", "-rw-r--r--"},
        {"./usr/share/man/man1/stemning.1.gz", "-rw-r--r--"},
        {"./usr/share/doc/stemning/copyright", "-rw-r--r--"},
        {"./usr/share/doc/stemning/changelog.gz", "-rw-r--r--"},
        {"./usr/share/mime/packages/dk.quorvale.Stemning.xml", "-rw-r--r--"},
        {"./usr/share/man/da/man1/stemning.1.gz", "-rw-r--r--"},
        {"./usr/share/doc/stemning/vejledning/index.html", "-rw-r--r--"},
        {"./usr/share/doc/stemning/vejledning/vindue.png", "-rw-r--r--"},
        {"./usr/share/doc/stemning/vejledning/savtak.png", "-rw-r--r--"},
        {"./usr/share/doc/stemning/vejledning/en/index.html", "-rw-r--r--"},
        {"./usr/share/doc/stemning/vejledning/en/vindue.png", "-rw-r--r--"},
        {"./usr/share/doc/stemning/vejledning/en/savtak.png", "-rw-r--r--"},
        {"./usr/share/stemning/eksempler/1-tempereret-terts.stemning", "-rw-r--r--"},
        {"./usr/share/stemning/eksempler/2-klarinet.stemning", "-rw-r--r--"},
        {"./usr/share/stemning/eksempler/3-firkant-fem.stemning", "-rw-r--r--"},
        {"./usr/share/stemning/eksempler/4-vibrato-svaevning.stemning", "-rw-r--r--"},
    };
    // The page, ready for a web server: every file of the site, where the build makes it.
    const std::vector<const char *> pageFiles = {
        "index.html", "page.css", "page.js", "core_loader.js", "texts.js", "languages.js", "catalogues/en.js", "catalogues/qps.js", "window.js", "slider.js", "typed_value.js", "sound.js", "plot.js",
        "touch_areas.js", "menu.js", "menu_entries.js", "lessons.js", "browser_reasons.js", "analysis_runner.js", "analysis_panel.js", "analysis.js", "harmonics_panel.js", "saves.js",
        "examples.js", "live_tone.js", "live-worklet.js", "stemning-core.js", "stemning-core-served.js", "stemning-core-served.wasm", "stemning-live.wasm", "version.js",
        "service-worker.js", "manifest.webmanifest", "icon.svg", "guide/index.html", "guide/vindue.png",
        "guide/savtak.png", "guide/en/index.html", "guide/en/vindue.png", "guide/en/savtak.png"};
    for (const char *file : pageFiles) {
        // Without the page in the build its files must be absent from the package too, because the
        // comparison with the listing is exact.
        if (STEMNING_WITH_PAGE) {
            expected[std::string("./usr/share/stemning/web/") + file] = "-rw-r--r--";
        }
    }
    std::map<std::string, std::string> files;
    for (const std::string &line : Lines(CommandOutput("dpkg-deb -c " + Quoted(Package)))) {
        // A line of the listing reads like "-rw-r--r-- root/root 1234 date time ./usr/bin/x".
        // Reading by whitespace takes the sixth field as the path, so the packaged names must hold
        // no spaces.
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        fields >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        // Folders are checked for owner and mode here but not put in the map, so the expected list
        // needs no entry for them.
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x") << line;
        } else {
            files[path] = mode;
        }
    }
    EXPECT_EQ(files, expected);

    testing::TemporaryFolder unpacked;
    // Extracts the files into a temporary folder without installing them: no root is needed and
    // none of the package's maintainer scripts run.
    CommandOutput("dpkg-deb -x " + Quoted(Package) + " " + Quoted(unpacked.Path().string()));
    const std::string binary = (unpacked.Path() / "usr/bin/stemning").string();
    // grep -c prints the number of matching lines, so "0" means the section table names neither a
    // symbol table nor debug sections.
    EXPECT_EQ(CommandOutput("readelf -S " + Quoted(binary) + " | grep -c -E '\\.symtab|\\.debug'"), "0\n")
        << "the program is not stripped";
    // gzip -n: no file name and no time stamp in the header.
    for (const char *document : {"usr/share/man/man1/stemning.1.gz", "usr/share/man/da/man1/stemning.1.gz",
                                 "usr/share/doc/stemning/changelog.gz"}) {
        std::ifstream in(unpacked.Path() / document, std::ios::binary);
        unsigned char header[8] = {};
        in.read(reinterpret_cast<char *>(header), sizeof header);
        // Byte 3 of a gzip header holds the flags, where 0x08 says that a file name follows. Bytes
        // 4 to 7 are the modification time, and zero there means none is given. Either one could
        // make two builds of the same source differ.
        EXPECT_EQ(header[3] & 0x08, 0) << document << " carries its file name";
        EXPECT_EQ(header[4] | header[5] | header[6] | header[7], 0) << document << " carries a time stamp";
    }
    const std::string changelog = CommandOutput("zcat " + Quoted((unpacked.Path() / "usr/share/doc/stemning/changelog.gz").string()));
    // rfind limited to position 0 tests whether the text starts with this entry, so the newest
    // entry of the changelog has to be the packaged version.
    EXPECT_EQ(changelog.rfind("stemning (" + Version + ") ", 0), 0u) << changelog;
    // The Danish manual and the English one made from it by the catalogue: both free of man's
    // warnings, with every section in their own language.
    struct Manual {
        const char *path;
        std::vector<const char *> sections;
    };
    const Manual manuals[] = {
        {"usr/share/man/man1/stemning.1.gz",
         {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "OPTIONS", "LESSON FILES", "ENVIRONMENT", "FILES", "EXIT STATUS", "SEE ALSO"}},
        {"usr/share/man/da/man1/stemning.1.gz",
         {"NAVN", "SYNOPSIS", "BESKRIVELSE", "TASTER", "TILVALG", "LEKTIONSFILER", "MILJØ", "FILER", "AFSLUTNINGSSTATUS", "SE OGSÅ"}},
    };
    for (const Manual &manual : manuals) {
        SCOPED_TRACE(manual.path);
        const std::string file = Quoted((unpacked.Path() / manual.path).string());
        // The order of the redirections matters: stderr is first sent to the captured output, and
        // then stdout alone is thrown away. The other way round both would be discarded and no
        // warning would be seen.
        EXPECT_EQ(CommandOutput("zcat " + file + " | man --warnings -l - 2>&1 >/dev/null"), "");
        // col -b removes the backspaces with which bold letters may be overstruck, so that a
        // heading is plain text and can match as a whole line.
        const std::string page = CommandOutput("zcat " + file + " | MANWIDTH=100 man -l - 2>/dev/null | col -b");
        for (const char *section : manual.sections) {
            EXPECT_TRUE(std::regex_search(page, std::regex("^" + std::string(section) + "$", std::regex::multiline)))
                << section << " missing from\n" << page;
        }
    }
}

// Builds the package twice from the same build folder, into two separate folders and with the same
// SOURCE_DATE_EPOCH, and compares the hashes of the results.
TEST(PackageChecks, TheSameSourceAndTimeGiveTheSamePackage) {
    testing::TemporaryFolder first, second;
    std::string hashes;
    for (const testing::TemporaryFolder *folder : {&first, &second}) {
        // cpack runs in the build folder, where it finds its configuration, and -B sends the
        // result elsewhere. Its output is discarded; a failed build shows itself below as a
        // package that is not there.
        CommandOutput("cd " STEMNING_BUILD_DIR " && SOURCE_DATE_EPOCH=1700000000 cpack -B " +
                      Quoted(folder->Path().string()) + " >/dev/null 2>&1");
        // Read from stdin, the file is named "-" by sha256sum. Given as an argument, its path
        // would be printed, and the two lines would differ by their folder even when the hashes
        // agree.
        hashes += CommandOutput("sha256sum < " + Quoted((folder->Path() / fs::path(Package).filename()).string()));
    }
    const auto lines = Lines(hashes);
    // If a package was not made, the shell cannot open it and no hash line comes out, so the count
    // stops the test before lines[1] is read.
    ASSERT_EQ(lines.size(), 2u) << hashes;
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find_first_not_of("0123456789abcdef -"), 0u);
    // Every file carries that time.
    const std::string listing =
        CommandOutput("dpkg-deb -c " + Quoted((first.Path() / fs::path(Package).filename()).string()) +
                      " | awk '{print $4\" \"$5}' | sort -u");
    // sort -u folds equal lines into one, so a single line means that files and folders all share
    // the same time. It is the 1700000000 given to cpack, written in UTC to the minute.
    EXPECT_EQ(listing, "2023-11-14 22:13\n");
}

// What a package may change besides its own files: the caches its triggers rebuild.
bool IsTriggerCache(const std::string &path) {
    // Installing and removing a package can rewrite these caches, so their size and time may
    // differ afterwards though nothing was left behind. The leading slash makes the whole file
    // name count, not just its ending.
    return path.ends_with("/mimeinfo.cache") || path.ends_with("/icon-theme.cache");
}

// Every file below the folders the package writes to, with its size, modification time and
// mode; a folder with its mode (its time changes whenever an entry comes or goes).
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const char *root : {"/usr/bin", "/usr/share/applications", "/usr/share/icons/hicolor", "/usr/share/metainfo",
                             "/usr/share/man/man1", "/usr/share/doc"}) {
        // With an error code in place of exceptions, a folder that does not exist on this machine
        // adds nothing, and an error on the way ends the walk of that one root while the others go
        // on.
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            struct stat info {};
            // lstat describes a symbolic link itself and not its target, so a dangling link,
            // common among system files, is still recorded.
            if (lstat(it->path().c_str(), &info) == 0 && !IsTriggerCache(it->path().string())) {
                // st_mode is written in decimal and includes the file type: a plain file with mode
                // 0644 ends in 33188, and a folder with mode 0755 gives "folder 16877".
                files[it->path().string()] =
                    S_ISDIR(info.st_mode) ? "folder " + std::to_string(info.st_mode)
                                          : std::to_string(info.st_size) + " " + std::to_string(info.st_mtime) + " " +
                                                std::to_string(info.st_mode);
            }
        }
    }
    return files;
}

std::string InstalledVersion() {
    // For an installed package the query prints "install ok installed 1.2", and sed keeps "1.2".
    // Any other state, or a package dpkg does not know, matches nothing and gives an empty string.
    // The format ends without a newline, so the result can be compared directly with Version.
    return CommandOutput("dpkg-query -W -f='${Status} ${Version}' stemning 2>/dev/null | sed -n 's/^install ok installed //p'");
}

// Adds nothing to the base fixture, which supplies the display, the home and runtime folders, the
// clicks and the program's process. It gives the install test a group name of its own.
class InstalledPackage : public testing::ProgramTest {};

// Changes the machine it runs on, so the order is fixed: snapshot, install, use the installed
// program, remove, snapshot again. It is skipped without root, and also when another version is
// installed, since that one belongs to the machine's user.
TEST_F(InstalledPackage, InstallsRunsPlaysAndRemovesWithoutATrace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "installing the package needs root; run the tests as root to include it";
    }
    ASSERT_TRUE(fs::exists(Package)) << Package;
    const std::string already = InstalledVersion();
    if (!already.empty() && already != Version) {
        GTEST_SKIP() << "stemning " << already << " is installed on this machine; the install test leaves it alone";
    }
    // The leftover has to go before the snapshot below. Otherwise its files would count as part of
    // the machine and be reported as gone after the removal.
    if (already == Version) {
        // Left by an interrupted run of this test.
        ASSERT_EQ(CommandOutput("dpkg -r stemning >/dev/null 2>&1; echo $?"), "0\n");
    }
    const auto before = Snapshot();
    const std::string install = CommandOutput("dpkg -i " + Quoted(Package) + " 2>&1; echo status $?");
    ASSERT_NE(install.find("status 0"), std::string::npos) << install;
    // Asked for while the package is installed, because dpkg no longer lists its files once it has
    // been removed.
    const auto owned = Lines(CommandOutput("dpkg -L stemning"));
    EXPECT_EQ(InstalledVersion(), Version);

    const auto server = testing::StartSoundServer(testing::ServerKind::PulseAudio);
    ASSERT_TRUE(server->Started()) << server->Log();
    {
        // Recording starts before the program does, so the beginning of the tone cannot be missed.
        testing::SinkRecorder recorder(*server);
        ASSERT_TRUE(recorder.Started());
        StartBinary("/usr/bin/stemning", server->Address());
        EXPECT_FALSE(window_.empty()) << "no window appeared; the program wrote:\n" << ProgramLog();
        std::this_thread::sleep_for(700ms);
        ClickAt(512 + 52, 184 + 12); // "Lyt til tonen alene": 2.5 s of the pure sine
        // The tone lasts 2.5 s; the wait leaves 0.7 s for the click to take effect and for the
        // sound to reach the recorder.
        std::this_thread::sleep_for(3200ms);
        const auto recorded = recorder.Finish();
        program_.Stop(SIGTERM);
        const HarmonicTable sine = StartupHarmonicTable();
        const WaveImage image = BuildWaveImage(2500, 60, 440, Voicing{sine, ModeTone});
        // The expected sound is computed by the program's code linked into this test and compared
        // with what reached the server. The first 46 bytes of the image are left out of the
        // search.
        EXPECT_TRUE(testing::FindRecording(recorded, {image.begin() + 46, image.end()}, SampleRate / 50))
            << "the installed program did not play the tone";
    }
    {
        // The installed guide opens in a reader of HTML we did not write, and every picture it
        // shows is there.
        const std::string guide = CommandOutput(
            "python3 -c 'import html.parser, os, sys\n"
            "class P(html.parser.HTMLParser):\n"
            "    def handle_starttag(self, tag, attrs):\n"
            "        if tag == \"img\": print(os.path.exists(os.path.join(sys.argv[2], dict(attrs)[\"src\"])))\n"
            "    def handle_data(self, data):\n"
            "        if data.startswith(\"Forsøg til\"): print(data)\n"
            "P().feed(open(sys.argv[1], encoding=\"utf-8\").read())' "
            "/usr/share/doc/stemning/vejledning/index.html /usr/share/doc/stemning/vejledning");
        // The parser prints in the order of the page: a line for text that starts with "Forsøg
        // til", and True or False for each picture, depending on whether its file exists beside
        // the page. A missing picture, or one more or less than two, changes the output.
        EXPECT_EQ(guide, "Forsøg til undervisningen\nTrue\nTrue\nForsøg til undervisningen\n"); // the contents, then the pictures
        // Here man finds the page by its name and the language da, not by a file path as in the
        // package checks, so the place it was installed to is tested as well.
        EXPECT_NE(CommandOutput("MANWIDTH=80 man -L da stemning 2>/dev/null | col -b").find("vejledningen"), std::string::npos);
    }
    {
        // A lesson opened as a file manager opens it: xdg-open finds the program through the
        // package's MIME type and desktop file. The program outlives xdg-open, so it is found
        // and ended by its command line.
        const fs::path lessonFile = home_.Path() / "lektion.stemning";
        // The copy lies in the test's own home folder. The type asked for next comes from the MIME
        // data the package has just installed.
        fs::copy_file("/usr/share/stemning/eksempler/3-firkant-fem.stemning", lessonFile);
        EXPECT_EQ(CommandOutput("XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype " +
                                Quoted(lessonFile.string())),
                  "application/x-stemning\n");
        // The opened program gets the test's display, home and runtime folders, and addresses for
        // sound and D-Bus that lead nowhere, so it does not reach into the session the tests are
        // run from.
        const std::string opened = CommandOutput(
            "DISPLAY=" + display_.Name() + " XDG_CURRENT_DESKTOP=GNOME PULSE_SERVER=unix:/nonexistent XDG_RUNTIME_DIR=" +
            Quoted(runtime_.Path().string()) + " HOME=" + Quoted(home_.Path().string()) +
            " DBUS_SESSION_BUS_ADDRESS=disabled: xdg-open " + Quoted(lessonFile.string()) +
            " >/dev/null 2>&1 </dev/null; echo status $?"); // the program it starts must not hold our pipe
        EXPECT_NE(opened.find("status 0"), std::string::npos) << opened;
        EXPECT_FALSE(WaitForWindow().empty()) << opened;
        const std::string running = CommandOutput("pgrep -f -a " + Quoted("stemning " + lessonFile.string()));
        EXPECT_NE(running.find(lessonFile.string()), std::string::npos) << running;
        CommandOutput("pkill -f " + Quoted("stemning " + lessonFile.string()));
        testing::WaitFor([&] { return CommandOutput("pgrep -f " + Quoted("stemning " + lessonFile.string())).empty(); },
                         5s);
    }

    const std::string removal = CommandOutput("dpkg -r stemning 2>&1; echo status $?");
    EXPECT_NE(removal.find("status 0"), std::string::npos) << removal;
    EXPECT_EQ(InstalledVersion(), "");
    for (const std::string &path : owned) {
        // dpkg -L also lists folders such as /usr/bin that other packages share and that stay
        // after the removal, so just the files are required to be gone.
        if (!fs::is_directory(path)) {
            EXPECT_FALSE(fs::exists(path)) << path << " is still there";
        }
    }
    const auto after = Snapshot();
    std::string changed;
    // Two passes are needed: this one finds entries that vanished or have another stamp, the next
    // one finds entries that were not there before. The differences are gathered in one text so
    // that a failure shows them together.
    for (const auto &[path, stamp] : before) {
        if (!after.contains(path) || after.at(path) != stamp) {
            changed += "changed or gone: " + path + "\n";
        }
    }
    for (const auto &[path, stamp] : after) {
        if (!before.contains(path)) {
            changed += "left behind: " + path + "\n";
        }
    }
    EXPECT_EQ(changed, "");
}

} // namespace
} // namespace stemning
