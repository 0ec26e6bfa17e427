// A file opened for loading, its bytes handed out in order a piece at a time,
// so that a load holds a window of the file rather than all of it. The size
// is taken when the file is opened; a file that shrinks afterwards gives fewer
// bytes than that size promised (the archive reader then refuses it as cut
// short), and bytes added later are never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trawlex {

class ArchiveFile {
public:
    // Throws std::runtime_error("Could not open <path>: <reason>"), also for
    // anything but a regular file: a pipe or device has no size to check the
    // counts in it against, and may never end or never begin.
    explicit ArchiveFile(std::string path);
    // `length` bytes of a file already open (`descriptor`, a regular file),
    // from `offset` on; `path` names it in messages. The descriptor is
    // duplicated, so the caller may close its own.
    ArchiveFile(int descriptor, std::uint64_t offset, std::uint64_t length, std::string path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    std::uint64_t size() const { return total; }
    // The open file, for a caller that copies stretches of it on.
    int descriptor() const { return fd; }
    // Up to `n` bytes from where the last read stopped; fewer only where the
    // file ends, 0 past its end. A failing read throws as the constructor does.
    std::size_t read(char* into, std::size_t n);

private:
    [[noreturn]] void fail(int error) const;

    std::string path;
    int fd = -1;
    std::uint64_t total = 0;
    std::uint64_t given = 0;
    // Where in the file the bytes handed out begin, for a stretch of it.
    std::uint64_t start = 0;
    bool isStretch = false;
};

}  // namespace trawlex
