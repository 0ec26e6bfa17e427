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
    // Without O_NONBLOCK a named pipe in the file's place would stall the
    // open until some program wrote to it; only a regular file is read.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) fail(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        fail(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        if (S_ISDIR(info.st_mode)) fail(EISDIR);
        throw std::runtime_error("Could not open " + path + ": not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    total = static_cast<std::uint64_t>(info.st_size);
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

std::size_t ArchiveFile::read(char* into, std::size_t n) {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, total - given));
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
