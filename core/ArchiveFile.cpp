#include "core/ArchiveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace trawlex {

ArchiveFile::ArchiveFile(std::string name) : path(std::move(name)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        fail(error);
    }
    if (S_ISREG(info.st_mode)) {
        total = static_cast<std::uint64_t>(info.st_size);
        return;
    }
    isUnsized = true;
    try {
        readUnsized();
    } catch (...) {
        ::close(fd);
        fd = -1;
        throw;
    }
    total = unsized.size();
}

ArchiveFile::ArchiveFile(int descriptor, std::uint64_t offset, std::uint64_t length, std::string name)
    : path(std::move(name)), total(length), start(offset), isStretch(true) {
    fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) fail(errno);
}

ArchiveFile::~ArchiveFile() {
    if (fd >= 0) ::close(fd);
}

void ArchiveFile::fail(int error) const {
    throw std::runtime_error("Could not open " + path + ": " + std::strerror(error));
}

void ArchiveFile::readUnsized() {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) return;
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        unsized.append(chunk, static_cast<std::size_t>(got));
    }
}

std::size_t ArchiveFile::read(char* into, std::size_t n) {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, total - given));
    if (isUnsized) {
        std::memcpy(into, unsized.data() + given, n);
        given += n;
        return n;
    }
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = isStretch ? ::pread(fd, into + done, n - done, static_cast<off_t>(start + given + done))
                                      : ::read(fd, into + done, n - done);
        if (got == 0) break;  // the file is shorter now than when it was opened
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(got);
    }
    given += done;
    return done;
}

}  // namespace trawlex
