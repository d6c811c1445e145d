// The sound functions, from the program's sound module (stemning-audio.so). The module is
// looked for beside the program (the build tree) and where the package installs it, relative
// to the program's own file; it is loaded once, on the first call or by PrepareInBackground,
// and never unloaded. Without it, sound fails as it does without a server: one line on
// standard error, and the window goes on.
#include "audio.h"
#include "audio_table.h"
#include "module_fingerprint.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>

namespace stemning::audio {
namespace {

// What loading gave: the table, or why there is none. Plain pointers, so that nothing is torn
// down at exit while a call may still use them.
struct Loaded {
    const Table *table = nullptr;
    const char *error = nullptr;
    bool damaged = false; // a module was found but refused: said in Danish, as the window speaks
};

// The folder of the program's own file; empty when it cannot be known, so that no module is
// then looked for relative to the folder the program was started in.
std::filesystem::path ProgramFolder() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return !failed && program.is_absolute() ? program.parent_path() : std::filesystem::path();
}

const char *Kept(const std::string &text) { return strdup(text.c_str()); }

// The module's bytes, when the file at `path` is the one the build recorded, whole; else
// nothing, with why. The file is read once, and only what was checked is loaded.
std::optional<QByteArray> CheckedModule(const std::filesystem::path &path, std::string &why) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    QByteArray bytes;
    struct stat found {};
    if (fstat(fd, &found) == 0 && S_ISREG(found.st_mode) &&
        static_cast<std::uint64_t>(found.st_size) == BuiltModule.size) {
        bytes.resize(static_cast<qsizetype>(BuiltModule.size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
            if (n <= 0 && !(n < 0 && errno == EINTR)) {
                break;
            }
            done += n > 0 ? n : 0;
        }
        bytes.resize(done);
    }
    close(fd);
    if (static_cast<std::uint64_t>(bytes.size()) != BuiltModule.size ||
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() != QByteArray(BuiltModule.sha256)) {
        why = "lydmodulet " + path.string() + " er beskadiget eller hører til en anden udgave af programmet";
        return std::nullopt;
    }
    return bytes;
}

// Loads checked bytes from a memory file of their own, so that what runs is what was checked,
// whatever happens to the file on disk meanwhile.
void *LoadFromMemory(const QByteArray &bytes, std::string &why) {
    const int fd = memfd_create("stemning-audio", MFD_CLOEXEC);
    if (fd < 0 || write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) != bytes.size()) {
        why = "lydmodulet kunne ikke lægges i hukommelsen";
        if (fd >= 0) {
            close(fd);
        }
        return nullptr;
    }
    void *module = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = dlerror();
    }
    close(fd); // the loaded module keeps its own mapping
    return module;
}

Loaded Load() {
    const std::filesystem::path folder = ProgramFolder();
    std::string why = std::string("the program's sound module (") + ModuleFileName + ") is not installed";
    if (folder.empty()) {
        return {nullptr, Kept(why + ": the program's own folder is not known")};
    }
    bool damaged = false;
    for (const std::filesystem::path &path : {folder / ModuleFileName, folder / STEMNING_MODULE_FROM_PROGRAM / ModuleFileName}) {
        std::error_code failed;
        if (!std::filesystem::is_regular_file(path, failed)) {
            continue;
        }
        const std::optional<QByteArray> bytes = CheckedModule(path, why);
        if (!bytes) {
            damaged = true;
            continue;
        }
        void *module = LoadFromMemory(*bytes, why);
        if (module == nullptr) {
            continue;
        }
        auto *tableOf = reinterpret_cast<const Table *(*)()>(dlsym(module, TableFunctionName));
        const Table *table = tableOf != nullptr ? tableOf() : nullptr;
        if (table == nullptr || table->size != sizeof(Table) || table->version != TableVersion) {
            why = "lydmodulet " + path.string() + " hører til en anden udgave af programmet";
            damaged = true;
            dlclose(module);
            continue;
        }
        return {table, nullptr};
    }
    return {nullptr, Kept(why), damaged};
}

const Loaded &Module() {
    static const Loaded loaded = Load();
    return loaded;
}

// A player that loads the module when it is first asked to play, so that making the window's
// player does not.
class PlayerOnFirstUse : public SoundPlayer {
public:
    explicit PlayerOnFirstUse(ClientIdentity identity) : identity_(std::move(identity)) {}
    void Play(std::span<const std::uint8_t> waveImage, std::string_view title) override {
        std::call_once(made_, [this] {
            if (const Table *table = Module().table) {
                player_ = table->makePlayer(identity_);
            }
        });
        if (player_ == nullptr) {
            std::fprintf(stderr, Module().damaged ? "stemning: lyd ikke spillet: %s\n" : "stemning: sound not played: %s\n",
                         Module().error);
            return;
        }
        player_->Play(waveImage, title);
    }

private:
    ClientIdentity identity_;
    std::once_flag made_;
    std::unique_ptr<SoundPlayer> player_;
};

// The live tone where the module is missing: it is lost as soon as it starts.
class NoLiveTone : public LiveTone {
public:
    void Start(const LiveSettings &, std::function<void()> lost) override {
        std::fprintf(stderr, Module().damaged ? "stemning: tonen spilles ikke vedvarende: %s\n"
                                              : "stemning: live tone not started: %s\n",
                     Module().error);
        if (lost) {
            lost();
        }
    }
    void Change(const LiveSettings &) override {}
    void Stop() override {}
};

} // namespace

std::unique_ptr<SoundPlayer> MakePlayer(const ClientIdentity &identity) {
    return std::make_unique<PlayerOnFirstUse>(identity);
}

std::unique_ptr<LiveTone> MakeLiveTone(const ClientIdentity &identity) {
    if (const Table *table = Module().table) {
        return table->makeLiveTone(identity);
    }
    return std::make_unique<NoLiveTone>();
}

sound::Recorded RecordDefaultInput(const ClientIdentity &identity, double seconds,
                                   const std::function<void(float)> &level, const std::function<bool()> &cancelled) {
    if (const Table *table = Module().table) {
        return table->recordDefaultInput(identity, seconds, level, cancelled);
    }
    sound::Recorded none;
    none.error = Module().error;
    return none;
}

recording::Recording ReadRecording(const std::string &path, const recording::ReadWatch &watch) {
    if (const Table *table = Module().table) {
        return table->readRecording(path, watch);
    }
    recording::Recording none;
    none.error = Module().error;
    return none;
}

void PrepareInBackground() {
    // Kept until exit, whose wait for it is at most the load itself.
    static const std::future<void> preparing = std::async(std::launch::async, [] { Module(); });
}

} // namespace stemning::audio
