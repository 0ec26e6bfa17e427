#include "core/Archive.h"

#include "core/ArchiveFile.h"
#include "core/FilePlaces.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trawlex {

namespace {

// Text lengths that mark the longer prefix forms after a leading 0xFF byte.
constexpr uint16_t WideTextMarker = 0xFFFE;
constexpr uint16_t LongTextMarker = 0xFFFF;

// Bytes of a value, least significant first.
struct LittleEndian {
    LittleEndian(uint64_t v, int size) : size(static_cast<std::size_t>(size)) {
        for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    char bytes[8];
    std::size_t size;
};

// The no-id value in memory and in the layout with 16-bit ids.
constexpr uint32_t WideNoId = 0xFFFFFFFF;
constexpr uint16_t NarrowNoId = 0xFFFF;

// A piece the buffer hands on to its file once it holds this much.
constexpr std::size_t FlushAt = std::size_t{1} << 20;

std::string reasonFromErrno(int error) { return std::strerror(error); }

}  // namespace

// ---- ArchiveWriter ----

// One append per value: a million records make tens of millions of values.
void ArchiveWriter::append(const char* data, std::size_t n) {
    buffer.append(data, n);
    if (file && buffer.size() >= FlushAt) flush();
}

void ArchiveWriter::flush() {
    if (!file) return;
    file->write(buffer);
    buffer.clear();
}

// A large block goes to the file straight, without a copy into the buffer.
void ArchiveWriter::writeBytes(std::string_view bytes) {
    if (file && bytes.size() >= FlushAt) {
        flush();
        file->write(bytes);
        return;
    }
    append(bytes.data(), bytes.size());
}

void ArchiveWriter::writeFileRange(int source, uint64_t offset, uint64_t length) {
    if (file) {
        flush();
        file->copyFrom(source, offset, length);
        return;
    }
    const std::size_t start = buffer.size();
    buffer.resize(start + static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(source, buffer.data() + start + done, static_cast<std::size_t>(length) - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            buffer.resize(start);
            throw std::runtime_error(got < 0 ? reasonFromErrno(errno) : "the file read from is shorter than it was");
        }
        done += static_cast<std::size_t>(got);
    }
}

void ArchiveWriter::writeU8(uint8_t v) {
    const char byte = static_cast<char>(v);
    append(&byte, 1);
}
void ArchiveWriter::writeU16(uint16_t v) {
    const LittleEndian le(v, 2);
    append(le.bytes, le.size);
}
void ArchiveWriter::writeU32(uint32_t v) {
    const LittleEndian le(v, 4);
    append(le.bytes, le.size);
}
void ArchiveWriter::writeI32(int32_t v) { writeU32(static_cast<uint32_t>(v)); }
void ArchiveWriter::writeF64(double v) {
    const LittleEndian le(std::bit_cast<uint64_t>(v), 8);
    append(le.bytes, le.size);
}
void ArchiveWriter::writeBool32(bool v) { writeU32(v ? 1 : 0); }

// A record holds six ids, so the 16-bit form is written straight into the
// buffer rather than through writeU16.
void ArchiveWriter::writeId(uint32_t id) {
    if (wideIds) {
        writeU32(id);
        return;
    }
    if (id >= NarrowNoId && id != WideNoId) {
        throw ArchiveError("the id " + std::to_string(id) + " does not fit the 16-bit file layout");
    }
    const uint16_t narrow = id == WideNoId ? NarrowNoId : static_cast<uint16_t>(id);
    const char bytes[2] = {static_cast<char>(narrow & 0xFF), static_cast<char>(narrow >> 8)};
    append(bytes, 2);
}

void ArchiveWriter::writeText(std::string_view text) {
    const std::size_t length = text.size();
    if (length < 0xFF) {
        writeU8(static_cast<uint8_t>(length));
    } else if (length < WideTextMarker) {
        writeU8(0xFF);
        writeU16(static_cast<uint16_t>(length));
    } else {
        if (length > 0xFFFFFFFFu) throw ArchiveError("a text of more than 4 GB cannot be saved");
        writeU8(0xFF);
        writeU16(LongTextMarker);
        writeU32(static_cast<uint32_t>(length));
    }
    append(text.data(), text.size());
}

// ---- ArchiveReader ----

namespace {

// The window a file is read in: large enough that a refill is rare beside the
// values it serves, small beside a database of a million hits.
constexpr std::size_t WindowSize = std::size_t{1} << 20;

}  // namespace

ArchiveReader::ArchiveReader(ArchiveFile& from) : total(from.size()), file(&from) {}

ArchiveReader::~ArchiveReader() = default;

void ArchiveReader::refill(std::size_t n, const char* what) {
    if (remaining() < n || !fill(n)) throw ArchiveError(std::string("the file ends in the middle of ") + what);
}

// Keeps the bytes not yet read at the front of the window and reads after
// them until `n` are there, as many more as the window holds. False when the
// file gives out first (it was cut short after it was opened).
bool ArchiveReader::fill(std::size_t n) {
    const std::size_t kept = data.size() - offset;
    if (kept >= n) return true;
    if (!file) return false;
    const std::size_t size = std::max(n, WindowSize);
    if (window.size() < size) {
        std::vector<char> larger(size);
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(offset), data.end(), larger.begin());
        window.swap(larger);
    } else if (kept > 0) {
        std::memmove(window.data(), data.data() + offset, kept);
    }
    windowStart += offset;
    offset = 0;
    std::size_t have = kept;
    while (have < n) {
        const std::size_t got = file->read(window.data() + have, window.size() - have);
        if (got == 0) break;
        have += got;
    }
    data = std::string_view(window.data(), have);
    return have >= n;
}

std::string_view ArchiveReader::buffered(std::size_t wanted) {
    fill(std::min(wanted, remaining()));
    return data.substr(offset);
}

namespace {

uint64_t readLittleEndian(std::string_view data, std::size_t offset, int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(data[offset + i])) << (8 * i);
    return v;
}

}  // namespace

uint8_t ArchiveReader::readU8(const char* what) {
    need(1, what);
    return static_cast<uint8_t>(data[offset++]);
}

uint16_t ArchiveReader::readU16(const char* what) {
    need(2, what);
    const auto v = static_cast<uint16_t>(readLittleEndian(data, offset, 2));
    offset += 2;
    return v;
}

uint32_t ArchiveReader::readU32(const char* what) {
    need(4, what);
    const auto v = static_cast<uint32_t>(readLittleEndian(data, offset, 4));
    offset += 4;
    return v;
}

int32_t ArchiveReader::readI32(const char* what) { return static_cast<int32_t>(readU32(what)); }

double ArchiveReader::readF64(const char* what) {
    need(8, what);
    const uint64_t bits = readLittleEndian(data, offset, 8);
    offset += 8;
    return std::bit_cast<double>(bits);
}

bool ArchiveReader::readBool32(const char* what) { return readU32(what) != 0; }

std::string_view ArchiveReader::readTextView(const char* what) {
    std::size_t length = readU8(what);
    if (length == 0xFF) {
        const uint16_t word = readU16(what);
        if (word == WideTextMarker) {
            throw ArchiveError(std::string(what) + ": the text is stored as 16-bit characters, which this program does not read");
        }
        length = word == LongTextMarker ? readU32(what) : word;
    }
    need(length, what);
    const std::string_view text = data.substr(offset, length);
    offset += length;
    return text;
}

std::size_t ArchiveReader::textEnd(std::string_view bytes, std::size_t at, Prefix accepted) {
    constexpr std::size_t none = std::string_view::npos;
    if (at >= bytes.size()) return none;
    std::size_t length = static_cast<unsigned char>(bytes[at++]);
    if (length == 0xFF) {
        if (bytes.size() - at < 2) return none;
        const auto word = static_cast<uint16_t>(readLittleEndian(bytes, at, 2));
        at += 2;
        if (word == WideTextMarker) return none;
        if (word == LongTextMarker) {
            if (bytes.size() - at < 4) return none;
            length = static_cast<std::size_t>(readLittleEndian(bytes, at, 4));
            at += 4;
            if (accepted == Prefix::AsWritten && length < WideTextMarker) return none;
        } else {
            length = word;
            if (accepted == Prefix::AsWritten && length < 0xFF) return none;
        }
    }
    return bytes.size() - at < length ? none : at + length;
}

void ArchiveReader::skip(std::size_t n, const char* what) {
    need(n, what);
    offset += n;
}

uint32_t ArchiveReader::readId(const char* what) {
    if (wideIds) return readU32(what);
    need(2, what);
    const auto id = static_cast<uint16_t>(readLittleEndian(data, offset, 2));
    offset += 2;
    return id == NarrowNoId ? WideNoId : id;
}

uint32_t ArchiveReader::readCount(const char* what, std::size_t minElementSize) {
    const uint32_t count = readU32(what);
    if (minElementSize > 0 && count > remaining() / minElementSize) {
        throw ArchiveError(std::string(what) + ": the count " + std::to_string(count) + " is larger than the file");
    }
    return count;
}

// ---- files ----

namespace {

// The mode a new file gets from the user's umask, or the old file's own mode,
// so replacing a file keeps its permissions.
mode_t modeFor(const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// An existing file the user may not write, or that nobody may: the rename
// would replace it regardless, and the system lets root write anything, so
// the permission bits are read as the file's owner meant them.
bool isWriteProtected(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Returns 0, or the errno of the first step that failed.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

constexpr uint64_t WritebackEvery = uint64_t{8} << 20;

std::runtime_error saveError(const std::string& path, int error) {
    return std::runtime_error("Could not save " + path + ": " + reasonFromErrno(error));
}

// Makes the rename itself durable; a folder that cannot be synced is no
// reason to report a save that has already happened as failed.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

// A name for what cannot be replaced by a rename: a character or block
// device, a named pipe or a socket.
bool isWrittenInPlace(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : shown(std::move(target)) {
    if (isWrittenInPlace(shown)) {
        path = shown;
        inPlace = true;
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) throw saveError(shown, errno);
        return;
    }
    try {
        path = linkTarget(shown);
    } catch (const std::runtime_error&) {
        throw saveError(shown, ELOOP);
    }
    temporary = temporaryPattern(path);
    if (isWriteProtected(path)) {
        throw std::runtime_error("Could not save " + shown + ": the file is write-protected");
    }
    fd = held.create(temporary);
    if (fd < 0) throw saveError(shown, errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd >= 0) ::close(fd);
    if (!committed && !inPlace) ::unlink(temporary.c_str());
}

void AtomicFileWriter::fail(int error) { fail(reasonFromErrno(error)); }

void AtomicFileWriter::fail(const std::string& reason) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!inPlace) ::unlink(temporary.c_str());
    committed = true;  // nothing left for the destructor to remove
    throw std::runtime_error("Could not save " + shown + ": " + reason);
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (fd < 0) throw saveError(shown, EBADF);
    if (const int error = writeAll(fd, bytes)) fail(error);
    wrote(bytes.size());
}

void AtomicFileWriter::wrote(uint64_t bytes) {
    written += bytes;
    if (written - writebackStarted >= WritebackEvery) startWriteback();
}

// A stretch at a time, so that its writing out starts while the next one is
// copied, as with written bytes. Where the kernel cannot copy between these
// two files the bytes go through a buffer instead.
void AtomicFileWriter::copyFrom(int source, uint64_t offset, uint64_t length) {
    if (fd < 0) throw saveError(shown, EBADF);
    bool kernelCopies = true;
    std::string through;
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(length, WritebackEvery));
        ssize_t got = -1;
        if (kernelCopies) {
            auto from = static_cast<off_t>(offset);
            got = ::copy_file_range(source, &from, fd, nullptr, want, 0);
            if (got < 0 && errno != EINTR) {
                if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail(errno);
                kernelCopies = false;
                through.resize(std::size_t{1} << 20);
                continue;
            }
        } else {
            got = ::pread(source, through.data(), std::min(want, through.size()), static_cast<off_t>(offset));
            if (got > 0) {
                if (const int error = writeAll(fd, std::string_view(through.data(), static_cast<std::size_t>(got)))) {
                    fail(error);
                }
            } else if (got < 0 && errno != EINTR) {
                fail(errno);
            }
        }
        if (got < 0) continue;  // interrupted
        if (got == 0) fail("the file copied from is shorter than it was");
        offset += static_cast<uint64_t>(got);
        length -= static_cast<uint64_t>(got);
        wrote(static_cast<uint64_t>(got));
    }
}

// The sync before the rename waits until the whole file is on disk; a file
// of a million records takes as long to write out as to encode. Asking the
// kernel to start writing each stretch while the next one is encoded lets
// the two overlap, so the sync finds little left to wait for. It is only a
// hint: where it is refused the sync still does all the work.
void AtomicFileWriter::startWriteback() {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, static_cast<off_t>(writebackStarted), static_cast<off_t>(written - writebackStarted),
                      SYNC_FILE_RANGE_WRITE);
#endif
    writebackStarted = written;
}

// Another program's save in between replaced the file (another inode) or
// wrote into it (another size or time); replacing it now would lose that.
void AtomicFileWriter::checkUnchanged() {
    if (!hasExpected || identityOf(path) == expected) return;
    fail(expected.exists ? "the file was changed by another program after it was loaded; it is left as it is"
                         : "another program made the file after this one began; it is left as it is");
}

// A file missing when loaded is put in place only while still missing, so
// that a file another program made in between is not replaced.
void AtomicFileWriter::renameIntoPlace() {
    if (hasExpected && !expected.exists) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return;
        if (errno == EEXIST) checkUnchanged();
        if (errno != EINVAL && errno != ENOSYS) fail(errno);
        // A file system that cannot rename without replacing: a hard link
        // is refused just the same where the name is taken.
        if (::link(temporary.c_str(), path.c_str()) != 0) {
            if (errno == EEXIST) checkUnchanged();
            fail(errno);
        }
        ::unlink(temporary.c_str());
        return;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
}

void AtomicFileWriter::commit() {
    if (fd < 0) throw saveError(shown, EBADF);
    if (inPlace) {
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) fail(errno);
        committed = true;
        return;
    }
    if (::fchmod(fd, modeFor(path)) != 0) fail(errno);
    if (::fsync(fd) != 0) fail(errno);
    if (carried) {
        // The new file is locked since it was made (HeldTemporaryFile): kept
        // open, it is renamed into place locked.
    } else {
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) fail(errno);
    }
    checkUnchanged();
    renameIntoPlace();
    committed = true;
    if (carried) {
        carried->carryTo(fd);
        fd = -1;
    }
    syncFolderOf(path);
    removeStaleTemporaries(path);
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileWriter file(path);
    file.write(bytes);
    file.commit();
}

std::string readWholeFile(const std::string& path) {
    ArchiveFile file(path);
    std::string contents(static_cast<std::size_t>(file.size()), '\0');
    contents.resize(file.read(contents.data(), contents.size()));
    return contents;
}

}  // namespace trawlex
