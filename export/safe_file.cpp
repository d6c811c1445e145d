#include "safe_file.h"

#include "catalogue.h"

#include "system_reason.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stemning::exporting {
namespace {

SaveResult Failure(int error) {
    return {QString::fromStdString(lesson::EnglishReason(error)), QString::fromStdString(lesson::DanishReason(error))};
}

// While a temporary file has a name, a signal that ends the program removes it first. The
// guard is installed before any file exists and armed with the name before the name is made;
// the handler only unlinks a path laid out in advance, which is safe in a signal handler, then
// lets the signal do what it did before.
class TemporaryFileGuard {
public:
    TemporaryFileGuard() {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            sigaction(Signals[i], &action, &previous_[i]);
        }
    }
    ~TemporaryFileGuard() {
        Disarm();
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            sigaction(Signals[i], &previous_[i], nullptr);
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard &) = delete;
    TemporaryFileGuard &operator=(const TemporaryFileGuard &) = delete;

    // From now on a signal removes `path`; false when the path is too long to hold.
    bool Arm(const std::string &path) {
        if (path.size() >= sizeof armed_) {
            return false;
        }
        BlockSignals block;
        std::memcpy(armed_, path.c_str(), path.size() + 1);
        return true;
    }
    void Disarm() {
        BlockSignals block;
        armed_[0] = '\0';
    }

private:
    static constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

    // The armed path is never half written when a signal comes.
    struct BlockSignals {
        sigset_t old;
        BlockSignals() {
            sigset_t set;
            sigemptyset(&set);
            for (const int signal : Signals) {
                sigaddset(&set, signal);
            }
            pthread_sigmask(SIG_BLOCK, &set, &old);
        }
        ~BlockSignals() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
    };

    static void OnSignal(int signal) {
        if (armed_[0] != '\0') {
            unlink(armed_);
        }
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            if (Signals[i] == signal) {
                sigaction(signal, &previous_[i], nullptr);
            }
        }
        raise(signal);
    }

    static inline char armed_[4096] = {};
    static inline struct sigaction previous_[std::size(Signals)] = {};
};

// The file descriptor is closed when it goes out of scope; Close() reports a failure there.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }
    SaveResult Close() {
        const int fd = std::exchange(fd_, -1);
        return close(fd) == 0 ? SaveResult{} : Failure(errno);
    }

private:
    int fd_;
};

std::string FolderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A short name for a temporary file in `folder`, whatever the length of the target's name, so
// that a name of 255 bytes can still be saved.
std::string TemporaryName(const std::string &folder) {
    static std::mt19937_64 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, "/.stemning-%016llx", static_cast<unsigned long long>(random()));
    return folder + name;
}

// A file in `folder` that has no name yet (O_TMPFILE): a process killed while writing it leaves
// nothing behind. -1 where the file system does not offer it.
int CreateUnnamedIn(const std::string &folder) {
#ifdef O_TMPFILE
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Makes a file under a fresh temporary name in `folder` with `make`, trying another name where
// one is taken; the name is armed in `guard` before it can exist. False, with errno, on failure.
bool UnderAFreshName(const std::string &folder, std::string &temporary, TemporaryFileGuard &guard,
                     const std::function<bool(const std::string &)> &make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(folder);
        if (!guard.Arm(temporary)) {
            errno = ENAMETOOLONG;
            return false;
        }
        if (make(temporary)) {
            return true;
        }
        guard.Disarm(); // the name is someone else's, or nothing was made
        temporary.clear(); // and not ours to remove
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

// Where the file system refuses unnamed files: a new, named one, created with the mode a new
// file gets (the umask applied by the system).
int CreateNamedIn(const std::string &folder, std::string &temporary, TemporaryFileGuard &guard) {
    int fd = -1;
    UnderAFreshName(folder, temporary, guard, [&fd](const std::string &name) {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return fd;
}

// Gives the unnamed file `fd` a temporary name.
bool NameUnnamed(int fd, const std::string &folder, std::string &temporary, TemporaryFileGuard &guard) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return UnderAFreshName(folder, temporary, guard, [&self](const std::string &name) {
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

// A device or a FIFO is written where it stands, as cp does; renaming over it would replace
// it with a regular file.
SaveResult WriteInPlace(const std::string &path, std::span<const std::uint8_t> bytes, bool isFifo,
                        FifoWithoutReader fifo) {
    const bool refuse = isFifo && fifo == FifoWithoutReader::Refuse;
    Descriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC | (refuse ? O_NONBLOCK : 0)));
    if (file.Get() < 0) {
        if (refuse && errno == ENXIO) {
            return {QStringLiteral("no program is reading from it"), QString::fromUtf8(text::Tr("intet program læser fra den"))};
        }
        return Failure(errno);
    }
    if (refuse) {
        fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    }
    if (SaveResult written = WriteAll(file.Get(), bytes); !written.Saved()) {
        return written;
    }
    return file.Close();
}

// Whether `error` says that a folder cannot hold an unnamed file, rather than that it cannot be
// written at all.
bool UnnamedRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The regular file `target` (or a new one) replaced whole by way of a temporary file. The data
// is written to a file without a name where the system allows it, and named only at the end
// (link, then rename), so that a kill at any moment but that last one leaves nothing behind.
SaveResult ReplaceWhole(const std::string &target, const struct stat *old, std::span<const std::uint8_t> bytes,
                        const std::function<bool()> &beforeRename) {
    TemporaryFileGuard guard; // before any file exists
    const std::string folder = FolderOf(target);
    std::string temporary; // empty while the file has no name
    Descriptor file(CreateUnnamedIn(folder));
    const bool unnamed = file.Get() >= 0;
    if (!unnamed) {
        if (!UnnamedRefused(errno)) {
            return Failure(errno);
        }
        file.Reset(CreateNamedIn(folder, temporary, guard));
        if (file.Get() < 0) {
            return Failure(errno);
        }
    }
    auto abandon = [&temporary](SaveResult result) {
        if (!temporary.empty()) {
            unlink(temporary.c_str());
        }
        return result;
    };
    if (old != nullptr && fchmod(file.Get(), old->st_mode & 07777) != 0) {
        return abandon(Failure(errno));
    }
    if (SaveResult written = WriteAll(file.Get(), bytes); !written.Saved()) {
        return abandon(written);
    }
    // A full disk may show only here, when the data reaches it.
    if (fsync(file.Get()) != 0) {
        return abandon(Failure(errno));
    }
    if (beforeRename && !beforeRename()) {
        return abandon({QStringLiteral("the save was interrupted"), QString::fromUtf8(text::Tr("gemningen blev afbrudt"))});
    }
    if (unnamed && !NameUnnamed(file.Get(), folder, temporary, guard)) {
        return abandon(Failure(errno));
    }
    if (SaveResult closed = file.Close(); !closed.Saved()) {
        return abandon(closed);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon(Failure(errno));
    }
    return {};
}

} // namespace

SaveResult WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

SaveResult SaveFileSafely(const std::string &path, std::span<const std::uint8_t> bytes,
                          const std::function<bool()> &beforeRename, FifoWithoutReader fifo) {
    if (path.empty()) {
        return Failure(ENOENT);
    }
    struct stat found {};
    if (stat(path.c_str(), &found) != 0) { // follows a symbolic link to what it names
        if (errno != ENOENT) {
            return Failure(errno);
        }
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return {QStringLiteral("not writing through dangling symlink"),
                    QString::fromUtf8(text::Tr("skriver ikke gennem et symbolsk link, der ikke peger på noget"))};
        }
        return ReplaceWhole(path, nullptr, bytes, beforeRename); // a new file
    }
    if (S_ISCHR(found.st_mode) || S_ISFIFO(found.st_mode)) {
        return WriteInPlace(path, bytes, S_ISFIFO(found.st_mode), fifo);
    }
    if (S_ISDIR(found.st_mode)) {
        return Failure(EISDIR);
    }
    if (!S_ISREG(found.st_mode)) {
        return Failure(lesson::NotARegularFile);
    }
    // The rename would replace a file the user may not write; cp refuses it, and so do we.
    if (access(path.c_str(), W_OK) != 0) {
        return Failure(errno);
    }
    // A link is followed to its target, which is replaced; the link stays.
    std::string target = path;
    if (char *resolved = realpath(path.c_str(), nullptr)) {
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            target = resolved;
        }
        std::free(resolved);
    }
    return ReplaceWhole(target, &found, bytes, beforeRename);
}

SaveResult SaveFileSafely(const QString &path, std::span<const std::uint8_t> bytes,
                          const std::function<bool()> &beforeRename) {
    return SaveFileSafely(QFile::encodeName(path).toStdString(), bytes, beforeRename, FifoWithoutReader::Refuse);
}

std::string PathForMessage(const std::string &path) {
    std::string line;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    return line;
}

QString PathForMessage(const QString &path) {
    return QString::fromStdString(PathForMessage(path.toStdString()));
}

} // namespace stemning::exporting
