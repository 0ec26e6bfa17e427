#include "core/HeldTemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trawlex {

namespace {

// The held names live in fixed storage: the signal handler may only read
// memory that is never allocated or freed under it.
constexpr int SlotCount = 16;
constexpr std::size_t NameSize = 4096;

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> ready{false};  // the name is complete
    char name[NameSize];
};

Slot slots[SlotCount];

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CleanedSignalCount = static_cast<int>(sizeof CleanedSignals / sizeof CleanedSignals[0]);
struct sigaction earlier[CleanedSignalCount];
bool installed[CleanedSignalCount];
int holders = 0;
std::mutex holdersMutex;

void removeHeldFiles() {
    for (Slot& slot : slots) {
        if (slot.ready.load()) ::unlink(slot.name);
    }
}

void onStopSignal(int signal) {
    const int savedErrno = errno;
    removeHeldFiles();
    // The earlier course: the program's own handler, or the default action,
    // which the signal raised again now takes.
    for (int i = 0; i < CleanedSignalCount; ++i) {
        if (CleanedSignals[i] != signal) continue;
        ::sigaction(signal, &earlier[i], nullptr);
        installed[i] = false;
    }
    errno = savedErrno;
    ::raise(signal);
}

void installHandlers() {
    for (int i = 0; i < CleanedSignalCount; ++i) {
        struct sigaction current {};
        ::sigaction(CleanedSignals[i], nullptr, &current);
        // A signal the program ignores (nohup) stays ignored.
        if (current.sa_handler == SIG_IGN && !(current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction handler {};
        handler.sa_handler = onStopSignal;
        sigemptyset(&handler.sa_mask);
        for (int s : CleanedSignals) sigaddset(&handler.sa_mask, s);
        if (::sigaction(CleanedSignals[i], &handler, &earlier[i]) == 0) installed[i] = true;
    }
}

void restoreHandlers() {
    for (int i = 0; i < CleanedSignalCount; ++i) {
        if (installed[i]) ::sigaction(CleanedSignals[i], &earlier[i], nullptr);
        installed[i] = false;
    }
}

int takeSlot(const std::string& path) {
    if (path.size() >= NameSize) return -1;
    for (int i = 0; i < SlotCount; ++i) {
        bool expected = false;
        if (slots[i].taken.compare_exchange_strong(expected, true)) {
            std::memcpy(slots[i].name, path.c_str(), path.size() + 1);
            slots[i].ready.store(true);
            return i;
        }
    }
    return -1;
}

bool isTemporaryLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save creates its file with no permissions at all, locks it and only then
// gives it its mode: a file still without any is one whose lock may not be
// taken yet. Every other unlocked file is stale, empty or not, whatever its
// age. A save killed in that instant leaves one that goes a minute later.
bool mayBeStarting(const struct stat& info) {
    return (info.st_mode & 07777) == 0 && std::time(nullptr) - info.st_mtime < 60;
}

// Removes the file when it is a regular file no save holds locked.
bool removeIfStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && !mayBeStarting(opened) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

HeldTemporaryFile::HeldTemporaryFile() {
    const std::lock_guard lock(holdersMutex);
    if (holders++ == 0) installHandlers();
}

int HeldTemporaryFile::create(std::string& pattern) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    const std::size_t tail = pattern.size() - 6;
    if (pattern.size() < 6 || pattern.compare(tail, 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = tail; i < pattern.size(); ++i) pattern[i] = letters[random() % (sizeof letters - 1)];
        release();
        slot = takeSlot(pattern);
        const int fd = ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0);
        if (fd >= 0) {
            // The lock tells another save's clean-up that this file is in use.
            ::flock(fd, LOCK_EX);
            ::fchmod(fd, 0600);
            return fd;
        }
        if (errno != EEXIST) {
            const int error = errno;
            release();
            errno = error;
            return -1;
        }
    }
    release();
    errno = EEXIST;
    return -1;
}

void HeldTemporaryFile::release() {
    if (slot < 0) return;
    slots[slot].ready.store(false);
    slots[slot].taken.store(false);
    slot = -1;
}

HeldTemporaryFile::~HeldTemporaryFile() {
    {
        const std::lock_guard lock(holdersMutex);
        if (--holders == 0) restoreHandlers();
    }
    release();
}

std::string temporaryPattern(const std::string& target) { return target + ".tmp-XXXXXX"; }

bool isTemporaryOf(const std::string& fileName, const std::string& targetName) {
    const std::string prefix = targetName + ".tmp-";
    if (fileName.size() != prefix.size() + 6 || fileName.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < fileName.size(); ++i) {
        if (!isTemporaryLetter(fileName[i])) return false;
    }
    return true;
}

std::size_t removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string targetName = nameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryOf(name, targetName)) continue;
        if (removeIfStale(folder + "/" + name)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace trawlex
