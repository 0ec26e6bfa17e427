#include "book/KeptRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include <memory>

#include "book/FileNameRanks.h"
#include "core/Archive.h"
#include "core/ArchiveFile.h"
#include "core/IdStringMap.h"

namespace trawlex {

namespace {

constexpr std::size_t WalkBytes = std::size_t{1} << 20;

// The stored forms are little-endian: one fixed-size load each, swapped on
// a big-endian machine.
uint32_t le16(std::string_view bytes, std::size_t at) {
    uint16_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap16(v);
    return v;
}
uint32_t le32(std::string_view bytes, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

// Where the text stored at `at` ends, or npos unless it is whole and stored
// as a save stores it (a save of it would otherwise write other bytes).
std::size_t savedTextEnd(std::string_view bytes, std::size_t at) {
    return ArchiveReader::textEnd(bytes, at, ArchiveReader::Prefix::AsWritten);
}

// Which ids a table holds, one flag per id, so that checking six ids of a
// million records costs no lookups.
class KnownIds {
public:
    explicit KnownIds(const IdStringMap& table) : known(std::size_t{table.highestId()} + 1, 0) {
        for (std::size_t id = 0; id < known.size(); ++id) known[id] = table.contains(static_cast<StringId>(id));
    }
    bool has(StringId id) const { return id == IdStringMap::NoId || (id < known.size() && known[id] != 0); }

private:
    std::vector<uint8_t> known;
};

struct Tables {
    const IdStringMap& files;
    // Made when there are many more records than names to sort.
    std::unique_ptr<FileNameRanks> fileRanks;
    KnownIds fileIds, agentIds, domainIds, searchIds;
};

// The fields of one stored record that its checks and its order need.
struct Walked {
    std::size_t length = 0;  // 0: the bytes hold no whole record
    DateTime when;
    StringId fileId = 0;
};

class RecordWalker {
public:
    RecordWalker(const Tables& tables, bool wideIds) : tables(tables), idSize(wideIds ? 4 : 2) {}

    // The record at the front of `bytes`; length 0 when they hold no whole one.
    Walked next(std::string_view bytes) const {
        Walked r;
        const std::size_t id = idSize;
        if (bytes.size() < id + 6) return r;
        r.fileId = readId(bytes, 0);
        r.when.date = Date(static_cast<uint16_t>(le16(bytes, id)));
        r.when.time = Time(le32(bytes, id + 2));
        std::size_t at = savedTextEnd(bytes, id + 6);  // referrer
        if (at == std::string_view::npos || bytes.size() - at < 4 + 4 + id + 4) return r;
        const StringId domainId = readId(bytes, at + 8);
        const uint32_t isImage = le32(bytes, at + 8 + id);
        at = savedTextEnd(bytes, at + 8 + id + 4);  // address
        if (at != std::string_view::npos) at = savedTextEnd(bytes, at);  // request type
        if (at == std::string_view::npos || bytes.size() - at < 4 * id) return r;
        const StringId agentId = readId(bytes, at);
        const StringId searchId = readId(bytes, at + id);
        const StringId partialId = readId(bytes, at + 2 * id);
        const StringId fullId = readId(bytes, at + 3 * id);
        if (isImage > 1) throw ArchiveError("an image flag is stored as neither 0 nor 1");
        if (!tables.fileIds.has(r.fileId) || !tables.agentIds.has(agentId) || !tables.domainIds.has(domainId) ||
            !tables.domainIds.has(partialId) || !tables.domainIds.has(fullId) || !tables.searchIds.has(searchId)) {
            throw ArchiveError("a record names an id its table lacks");
        }
        if (!r.when.time.isValid()) throw ArchiveError("a record has no real time of day");
        r.length = at + 4 * id;
        return r;
    }

    // The order the records are sorted in (date, time, file name): a file
    // that is not in it is sorted by the load, which moves records.
    bool inOrder(const Walked& before, const Walked& after) const {
        if (before.when.date != after.when.date) return before.when.date.value < after.when.date.value;
        if (before.when.time != after.when.time) return before.when.time.value < after.when.time.value;
        if (before.fileId == after.fileId) return true;
        if (tables.fileRanks) return tables.fileRanks->of(before.fileId) <= tables.fileRanks->of(after.fileId);
        return !(tables.files.lookup(after.fileId) < tables.files.lookup(before.fileId));
    }

private:
    StringId readId(std::string_view bytes, std::size_t at) const {
        if (idSize == 4) return le32(bytes, at);
        const uint32_t v = le16(bytes, at);
        return v == IdStringMap::NarrowNoId ? IdStringMap::NoId : v;
    }

    const Tables& tables;
    std::size_t idSize;
};

}  // namespace

KeptRecords::~KeptRecords() { close(); }

KeptRecords::KeptRecords(KeptRecords&& other) noexcept { *this = std::move(other); }

KeptRecords& KeptRecords::operator=(KeptRecords&& other) noexcept {
    if (this != &other) {
        close();
        fd = std::exchange(other.fd, -1);
        heldSize = other.heldSize;
        heldSeconds = other.heldSeconds;
        heldNanoseconds = other.heldNanoseconds;
        heldInode = other.heldInode;
        kept = std::exchange(other.kept, 0);
        start = other.start;
        bytes = std::exchange(other.bytes, 0);
        layout = other.layout;
        wide = other.wide;
    }
    return *this;
}

void KeptRecords::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void KeptRecords::clear() {
    close();
    kept = 0;
    bytes = 0;
}

bool KeptRecords::holdFile(int descriptor) {
    close();
    struct stat info {};
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    heldSize = static_cast<uint64_t>(info.st_size);
    heldSeconds = info.st_mtim.tv_sec;
    heldNanoseconds = info.st_mtim.tv_nsec;
    heldInode = info.st_ino;
    return fd >= 0;
}

// A file replaced by another (renamed over it) leaves this one as it was; a
// file written in place may no longer hold the records that were checked.
void KeptRecords::checkUnchanged() const {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_size) != heldSize ||
        info.st_mtim.tv_sec != heldSeconds || info.st_mtim.tv_nsec != heldNanoseconds || info.st_ino != heldInode) {
        throw std::runtime_error("the database file was changed by something else while the logs were read");
    }
}

KeptRecords::LastDay KeptRecords::walk(ArchiveReader& in, uint32_t count, const IdStringMap& files,
                                       const IdStringMap& agents, const IdStringMap& domains,
                                       const IdStringMap& searches) {
    if (fd < 0) throw ArchiveError("the records are not read from a file that can be kept open");
    const Tables tables{files, FileNameRanks::pay(files, count) ? std::make_unique<FileNameRanks>(files) : nullptr,
                        KnownIds(files), KnownIds(agents), KnownIds(domains), KnownIds(searches)};
    const RecordWalker walker(tables, in.wideIds);
    start = in.position();
    uint64_t dayStart = start;  // where the records of the latest date begin
    uint32_t before = 0;        // records before that date
    Walked previous;
    std::size_t wanted = WalkBytes;
    for (uint32_t i = 0; i < count;) {
        const std::string_view window = in.buffered(wanted);
        std::size_t at = 0;
        for (; i < count; ++i) {
            const Walked r = walker.next(window.substr(at));
            if (r.length == 0) break;
            if (i > 0 && !walker.inOrder(previous, r)) throw ArchiveError("the records are not in date order");
            if (i == 0 || r.when.date != previous.when.date) {
                // Dates repeat from record to record: each is checked when it changes.
                if (!r.when.date.isValid()) throw ArchiveError("a record has no real date");
                dayStart = in.position() + at;
                before = i;
            }
            previous = r;
            at += r.length;
        }
        in.skip(at, "records");
        if (i == count) break;
        // No whole record in the window: a long one, or one cut short.
        if (at == 0 && window.size() >= in.remaining()) throw ArchiveError("a record is cut short");
        wanted = at == 0 ? wanted * 2 : WalkBytes;
    }
    kept = before;
    bytes = dayStart - start;
    layout = in.fileVersion;
    wide = in.wideIds;
    return {dayStart, in.position() - dayStart, count - before};
}

void KeptRecords::load(uint64_t from, uint64_t length, uint32_t count, const std::shared_ptr<TextPool>& texts,
                       std::vector<RecordPtr>& records, const RecordCheck& check) const {
    ArchiveFile file(fd, from, length, "the database");
    ArchiveReader in(file);
    in.fileVersion = layout;
    in.wideIds = wide;
    loadRecords(in, count, texts, records, check);
    if (!in.atEnd()) throw ArchiveError("the records read back differently");
}

}  // namespace trawlex
