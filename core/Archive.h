// The database file's byte encoding: little-endian values with no padding and a
// counted text form, written through memory and read from memory or from a
// file a window at a time (core/ArchiveFile.h). Reading never trusts a
// count: every read checks that its bytes are there and throws ArchiveError
// naming what was being read when they are not.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Date.h"
#include "core/FileLock.h"
#include "core/HeldTemporaryFile.h"

namespace trawlex {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFileWriter;

// Values go into a buffer; with a file behind it, the buffer is handed on in
// pieces as it fills, so saving a large database never holds it all twice.
class ArchiveWriter {
public:
    ArchiveWriter() = default;
    explicit ArchiveWriter(AtomicFileWriter& file) : file(&file) {}

    void writeU8(uint8_t v);
    void writeU16(uint16_t v);
    void writeU32(uint32_t v);
    void writeI32(int32_t v);
    void writeF64(double v);
    void writeBool32(bool v);
    // Length prefix of one byte below 255, FF + u16 up to 65533, FF FFFF + u32 beyond.
    void writeText(std::string_view text);
    void writeDate(Date d) { writeU16(d.value); }
    void writeTime(Time t) { writeU32(t.value); }
    void writeDateTime(const DateTime& dt) {
        writeDate(dt.date);
        writeTime(dt.time);
    }
    // A string-table id in the width of the layout being written: u32, or u16
    // with the no-id value 0xFFFFFFFF written as 65535. An id that a u16
    // cannot hold throws ArchiveError rather than being cut short.
    void writeId(uint32_t id);
    // Bytes another writer of the same layout encoded, as they are.
    void writeBytes(std::string_view bytes);
    // `length` bytes of the open file `source` from `offset`, as they are
    // stored there: without a file behind the writer they are read into the
    // buffer, with one they are copied from file to file. Throws
    // std::runtime_error when the source no longer holds them.
    void writeFileRange(int source, uint64_t offset, uint64_t length);

    // Ids are written as u32 (the wider layout) instead of u16.
    bool wideIds = false;
    // Each record ends with its virtual host and time served (version 2.1).
    bool recordExtras = false;
    // Each filter block ends with its host and visitor criteria (version 2.2).
    bool filterCriteria = false;

    // Without a file: everything written. With one: what is not yet handed on.
    const std::string& bytes() const { return buffer; }
    std::string& bytes() { return buffer; }
    bool writesToFile() const { return file != nullptr; }
    // Hands the rest of the buffer to the file.
    void flush();

private:
    void append(const char* data, std::size_t n);

    std::string buffer;
    AtomicFileWriter* file = nullptr;
};

class ArchiveFile;

// Reads values from bytes in memory, or from a file a window at a time: the
// window holds the bytes not yet read and is refilled as reads reach its end,
// so a load never holds the whole file. Counts are checked against the bytes
// left in the whole file either way.
class ArchiveReader {
public:
    explicit ArchiveReader(std::string_view data) : data(data), total(data.size()) {}
    explicit ArchiveReader(ArchiveFile& file);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    uint8_t readU8(const char* what);
    uint16_t readU16(const char* what);
    uint32_t readU32(const char* what);
    int32_t readI32(const char* what);
    double readF64(const char* what);
    bool readBool32(const char* what);
    // Accepts all three length prefixes; refuses the 16-bit character form.
    std::string readText(const char* what) { return std::string(readTextView(what)); }
    // The same text as a view of the reader's bytes, valid until the next read.
    std::string_view readTextView(const char* what);
    Date readDate(const char* what) { return Date(readU16(what)); }
    Time readTime(const char* what) { return Time(readU32(what)); }
    DateTime readDateTime(const char* what) {
        DateTime dt;
        dt.date = readDate(what);
        dt.time = readTime(what);
        return dt;
    }
    void skip(std::size_t n, const char* what);
    // A string-table id in the width of the file being read; the u16 no-id
    // value 65535 reads as 0xFFFFFFFF, the no-id value in memory.
    uint32_t readId(const char* what);
    std::size_t idSize() const { return wideIds ? 4 : 2; }

    // A count read from the file, checked against the bytes left: each element
    // takes at least `minElementSize` bytes, so a larger count cannot be real.
    uint32_t readCount(const char* what, std::size_t minElementSize);

    std::size_t position() const { return static_cast<std::size_t>(windowStart) + offset; }
    std::size_t remaining() const { return static_cast<std::size_t>(total - windowStart) - offset; }
    bool atEnd() const { return remaining() == 0; }

    // The bytes from the current position that are in memory, at least
    // `wanted` of them when the file has that many left (fewer only at its
    // end or where it was cut short since it was opened). Valid until the
    // next read; skip() moves past what the caller has dealt with itself.
    std::string_view buffered(std::size_t wanted);

    // Which length prefixes textEnd accepts: every one readText reads, or
    // only the one writeText writes for the text's length.
    enum class Prefix { AnyRead, AsWritten };
    // Where the stored text that begins at `at` of `bytes` ends, or npos when
    // the bytes hold no whole text there or readText would refuse it (or,
    // with Prefix::AsWritten, a save would write it with another prefix).
    // Lets a caller find where records end without decoding them.
    static std::size_t textEnd(std::string_view bytes, std::size_t at, Prefix accepted = Prefix::AnyRead);

    // The version of the file being read; the loaders of inner blocks test it.
    double fileVersion = 1.04;
    // Ids are stored as u32 (the wider layout) instead of u16.
    bool wideIds = false;
    // Each record ends with its virtual host and time served (version 2.1).
    bool recordExtras = false;
    // Each filter block ends with its host and visitor criteria (version 2.2).
    bool filterCriteria = false;

private:
    void need(std::size_t n, const char* what) {
        if (data.size() - offset < n) refill(n, what);
    }
    void refill(std::size_t n, const char* what);
    bool fill(std::size_t n);

    std::string_view data;   // the window: bytes in memory
    std::size_t offset = 0;  // the position within the window
    uint64_t windowStart = 0;  // bytes of the file before the window
    uint64_t total;            // bytes of the whole input
    ArchiveFile* file = nullptr;
    std::vector<char> window;  // the window's storage when reading a file
};

// Base of every persistent class; destruction is the virtual destructor.
class Archivable {
public:
    virtual ~Archivable() = default;
    virtual void store(ArchiveWriter& out) const = 0;
    virtual void load(ArchiveReader& in) = 0;
};

// A file written under a temporary name beside `path` and renamed into place
// by commit(), so a failed write never damages the file already there. A
// writer destroyed without commit() removes its temporary file, and so does a
// stop by SIGINT, SIGTERM or SIGHUP while it writes (HeldTemporaryFile); a
// commit removes what killed saves of the same file left. A file the user may
// not write is refused, not replaced. A symbolic link is kept: the file it
// leads to is replaced, in that file's folder. A device or a named pipe
// (/dev/stdout) cannot be replaced and is written into instead. Every failure
// throws std::runtime_error("Could not save <path>: <reason>").
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    // Appends `length` bytes of the open file `source` from `offset`, copied
    // by the kernel where it can, so they never pass through this process.
    void copyFrom(int source, uint64_t offset, uint64_t length);
    // Makes commit() refuse (and leave the file on disk as it is) unless the
    // file is still the one `loaded` describes: another program's save in
    // between would otherwise be lost. A file missing when loaded must still
    // be missing.
    void expectUnchanged(const FileIdentity& loaded) { expected = loaded; hasExpected = true; }
    // The new file is locked before it is renamed into place and `lock`
    // holds it from then on, so that no other program can take the name's
    // lock between the rename and a new lock (core/FileLock.h).
    void carryLock(ExclusiveFileLock& lock) { carried = &lock; }
    // Syncs, renames into place and syncs the folder.
    void commit();

private:
    [[noreturn]] void fail(int error);
    [[noreturn]] void fail(const std::string& reason);
    // Counts bytes handed to the file, starting their writing out as they mount up.
    void wrote(uint64_t bytes);

    // Starts the disk writing of what was written since the last start.
    void startWriteback();

    void checkUnchanged();
    void renameIntoPlace();

    HeldTemporaryFile held;
    std::string shown;  // the name given, for messages
    std::string path;   // the file replaced: the end of any links
    std::string temporary;
    int fd = -1;
    bool committed = false;
    bool inPlace = false;  // a device or pipe, written straight into
    bool hasExpected = false;
    FileIdentity expected;
    ExclusiveFileLock* carried = nullptr;
    uint64_t written = 0;          // bytes handed to the file
    uint64_t writebackStarted = 0; // bytes whose writing to disk has begun
};

void writeFileAtomically(const std::string& path, std::string_view bytes);
// Reads a whole file; throws std::runtime_error naming the file when it cannot.
std::string readWholeFile(const std::string& path);

}  // namespace trawlex
