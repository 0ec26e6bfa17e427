#include "core/FileLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace trawlex {

namespace {

FileIdentity identityFrom(const struct stat& info) {
    FileIdentity identity;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::int64_t>(info.st_size);
    identity.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode;
}

std::runtime_error openError(const std::string& path, int error) {
    return std::runtime_error("Could not open " + path + ": " + std::strerror(error));
}

// One line of /proc/locks names a lock held (not one waited for, "->"):
// "3: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF". The pid of the holder
// of a lock on the file (device as major:minor in hex, then the inode), or 0.
long holderIn(const std::string& line, const struct stat& file) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, place;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->") return 0;
    if (!(fields >> mode >> access >> pid >> place)) return 0;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(place.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) return 0;
    const bool same = major == ::major(file.st_dev) && minor == ::minor(file.st_dev) &&
                      inode == static_cast<unsigned long long>(file.st_ino);
    return same && access == "WRITE" ? pid : 0;
}

// The holder's program and, for a command with subcommands, the first word
// after it ("trawlex-cli watch"); only printable ASCII, as it goes into a
// message and the command line is the other program's to choose.
std::string commandOf(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < all.size() && words.size() < 2) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        words.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (words.empty()) return {};
    std::string name = words[0].substr(words[0].rfind('/') == std::string::npos ? 0 : words[0].rfind('/') + 1);
    if (words.size() > 1 && !words[1].empty() && words[1][0] != '-' && words[1].find('/') == std::string::npos &&
        words[1].find('.') == std::string::npos) {
        name += " " + words[1];
    }
    for (char& c : name) {
        if (c < 0x20 || c > 0x7e) c = '?';
    }
    return name.substr(0, 60);
}

}  // namespace

std::string lockHolder(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return {};
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        if (const long pid = holderIn(line, file)) {
            const std::string command = commandOf(pid);
            return (command.empty() ? std::string("a program") : command) + ", process " + std::to_string(pid);
        }
    }
    return {};
}

bool heldByAnother(const std::string& path) {
    // /proc/locks says it without taking a lock, which could make a writer
    // asking at the same moment without waiting be refused.
    if (std::ifstream("/proc/locks")) return !lockHolder(path).empty();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return identityFrom(info);
}

ExclusiveFileLock::ExclusiveFileLock(const std::string& path, Wait wait, const std::function<void()>& waiting) {
    bool toldWaiting = false;
    for (;;) {
        // Non-blocking, so that a fifo in the file's place cannot stall the
        // open; only a regular file is locked.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT) return;  // nothing to lock yet: held says it was missing
            throw openError(path, errno);
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const int error = errno;
            ::close(fd);
            fd = -1;
            if (S_ISREG(info.st_mode)) throw openError(path, error);
            throw std::runtime_error("Could not open " + path + ": not a regular file");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                // A file system without locks: nothing to wait for.
                held = identityFrom(info);
                return;
            }
            if (wait == Wait::No) {
                ::close(fd);
                fd = -1;
                throw FileBusy(path + " is being changed by another program");
            }
            if (!toldWaiting && waiting) waiting();
            toldWaiting = true;
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
        // The file may have been replaced while this waited: the lock must
        // be on the file the name means now.
        if (::fstat(fd, &info) == 0) held = identityFrom(info);
        if (sameFile(held, identityOf(path))) return;
        ::close(fd);
        fd = -1;
        held = {};
    }
}

void ExclusiveFileLock::carryTo(int lockedDescriptor) {
    if (fd >= 0) ::close(fd);
    fd = lockedDescriptor;
    struct stat info {};
    held = ::fstat(fd, &info) == 0 ? identityFrom(info) : FileIdentity{};
}

ExclusiveFileLock::~ExclusiveFileLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace trawlex
