#include "core/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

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

ExclusiveFileLock::~ExclusiveFileLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace trawlex
