// The sound functions, from the program's sound module (stemning-audio.so). The module is
// looked for beside the program (the build tree) and where the package installs it, relative
// to the program's own file; it is loaded once, on the first call or by PrepareInBackground,
// and never unloaded. Without it, sound fails as it does without a server: one line on
// standard error, and the window goes on.
#include "audio.h"
#include "audio_table.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>

namespace stemning::audio {
namespace {

// What loading gave: the table, or why there is none. Plain pointers, so that nothing is torn
// down at exit while a call may still use them.
struct Loaded {
    const Table *table = nullptr;
    const char *error = nullptr;
};

// The folder of the program's own file; empty when it cannot be known, so that no module is
// then looked for relative to the folder the program was started in.
std::filesystem::path ProgramFolder() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return !failed && program.is_absolute() ? program.parent_path() : std::filesystem::path();
}

const char *Kept(const std::string &text) { return strdup(text.c_str()); }

Loaded Load() {
    const std::filesystem::path folder = ProgramFolder();
    std::string why = std::string("the program's sound module (") + ModuleFileName + ") is not installed";
    if (folder.empty()) {
        return {nullptr, Kept(why + ": the program's own folder is not known")};
    }
    for (const std::filesystem::path &path : {folder / ModuleFileName, folder / STEMNING_MODULE_FROM_PROGRAM / ModuleFileName}) {
        std::error_code failed;
        if (!std::filesystem::is_regular_file(path, failed)) {
            continue;
        }
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            why = dlerror();
            continue;
        }
        auto *tableOf = reinterpret_cast<const Table *(*)()>(dlsym(module, TableFunctionName));
        if (tableOf == nullptr) {
            why = path.string() + " is a sound module of another version";
            dlclose(module);
            continue;
        }
        return {tableOf(), nullptr};
    }
    return {nullptr, Kept(why)};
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
            std::fprintf(stderr, "stemning: sound not played: %s\n", Module().error);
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
        std::fprintf(stderr, "stemning: live tone not started: %s\n", Module().error);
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

recording::Recording ReadRecording(const std::string &path) {
    if (const Table *table = Module().table) {
        return table->readRecording(path);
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
