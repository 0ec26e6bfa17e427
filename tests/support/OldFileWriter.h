// Builds database files of any layout version, field by field, the way each
// version of the program laid them out. Tests describe a database as plain
// values (BookFileModel) and get the bytes, so old, current and damaged files
// are made on the spot instead of being kept as binary fixtures. The writer
// uses only the byte encoding of ArchiveWriter, never the store operations
// of the classes under test, so it is an independent account of the layout.
// At the end are the few helpers the database-file tests share for loading
// such bytes into a book and reading back what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/Date.h"
#include "core/IdStringMap.h"

namespace trawlex::testfiles {

// Ids as the model holds them; the 16-bit layouts write the no-id value as 65535.
using FileId = uint32_t;
constexpr FileId NoId = 0xFFFFFFFF;

// The versions the loader knows, by the layout change each one brought.
constexpr double V1_0 = 1.0;      // old view block, one unnamed filter block
constexpr double V1_001 = 1.001;  // view-type lists
constexpr double V1_002 = 1.002;  // filter list with names and the current index
constexpr double V1_003 = 1.003;  // excludeFiles; domain and code lists once each
constexpr double V1_01 = 1.01;
constexpr double V1_011 = 1.011;  // four view-type lists; records carry 4 unused bytes
constexpr double V1_02 = 1.02;    // pagesOnly, filesOnly
constexpr double V1_021 = 1.021;  // search strings, stored partial and full domains
constexpr double V1_04 = 1.04;    // the layout of every database whose ids fit in 16 bits
constexpr double V2_00 = 2.0;     // the 1.04 layout with every id as a u32

inline DateTime at(int day, int month, int year, int hours, int minutes, int seconds) {
    DateTime dt;
    dt.date.set(day, month, year);
    dt.time.set(hours, minutes, seconds);
    return dt;
}

struct FileView {
    std::string name;
    bool reverse = false;
    std::vector<uint32_t> columns;
    std::vector<uint32_t> sortOrder;
};

struct FileFilter {
    std::string name = "General";
    bool all = true;
    bool dateRange = false;
    bool includeFiles = false;
    bool excludeFiles = false;
    bool includeDomains = false;
    DateTime start;
    DateTime end;
    bool excludeDomains = false;
    bool excludeImages = true;
    bool includeCodes = false;
    bool excludeCodes = false;
    std::vector<std::string> files;
    std::vector<std::string> domains;
    std::vector<uint32_t> codes;
    bool pagesOnly = false;
    bool filesOnly = false;
    bool searchEngineOnly = false;
    // Versions below 1.003 wrote each of these lists twice; the second copy
    // (domains, codes above) is the one that counts. This is the first copy.
    std::vector<std::string> supersededDomains;
    std::vector<uint32_t> supersededCodes;
};

struct FileRecord {
    FileId fileId = NoId;
    DateTime dateTime;
    std::string referrer;
    int32_t code = 200;
    int32_t bytes = 0;
    FileId domainId = NoId;
    bool isImage = false;
    std::string ipAddress;
    std::string requestType = "GET";
    FileId userAgentId = NoId;
    uint32_t unusedValue = 0xDEADBEEF;  // the 4 bytes some versions carried
    FileId searchStringId = NoId;
    FileId partialDomainId = NoId;
    FileId fullDomainId = NoId;
};

using FileTable = std::vector<std::pair<FileId, std::string>>;

struct BookFileModel {
    double version = V1_04;
    // Version 1.001 and later.
    std::vector<std::vector<FileView>> viewLists;
    // Below 1.001: the old view block, entry i of each list for the i-th view.
    std::vector<std::vector<uint32_t>> oldColumns;
    std::vector<std::vector<uint32_t>> oldSortOrders;
    std::vector<bool> oldReverse;
    // Versions up to 1.001 write only the first filter and no index.
    std::vector<FileFilter> filters{FileFilter{}};
    int32_t currentFilter = 0;
    FileTable fileNames;
    FileTable userAgents;
    FileTable domainNames;
    FileTable searchStrings;  // written above 1.02
    std::vector<FileRecord> records;
    std::vector<FileId> fileIds;
    std::vector<FileId> domainIds;
    std::vector<FileId> partialDomainIds;  // written above 1.02
    std::vector<FileId> fullDomainIds;     // written above 1.02
};

// Where some counts and indices landed, for tests that patch them.
struct FileOffsets {
    std::size_t viewListCount = 0;           // 1.001 and later
    std::vector<std::size_t> viewCounts;     // one per view-type list
    std::size_t oldColumnListCount = 0;      // below 1.001
    std::size_t filterCount = 0;             // above 1.001
    std::size_t currentFilter = 0;           // above 1.001
    std::size_t tableCounts[4] = {0, 0, 0, 0};
    std::size_t recordCount = 0;
    std::vector<std::size_t> recordStarts;
    std::size_t idListCounts[4] = {0, 0, 0, 0};
};

// A count, then each number: column lists, sort orders and status codes.
inline void writeNumbers(ArchiveWriter& out, const std::vector<uint32_t>& list) {
    out.writeU32(static_cast<uint32_t>(list.size()));
    for (uint32_t c : list) out.writeU32(c);
}

inline void writeTexts(ArchiveWriter& out, const std::vector<std::string>& list) {
    out.writeU32(static_cast<uint32_t>(list.size()));
    for (const auto& text : list) out.writeText(text);
}

inline void writeView(ArchiveWriter& out, const FileView& v) {
    out.writeText(v.name);
    out.writeBool32(v.reverse);
    writeNumbers(out, v.columns);
    writeNumbers(out, v.sortOrder);
}

inline void writeFilter(ArchiveWriter& out, const FileFilter& f, double version) {
    if (version > V1_001) out.writeText(f.name);
    out.writeBool32(f.all);
    out.writeBool32(f.dateRange);
    out.writeBool32(f.includeFiles);
    if (version > V1_002) out.writeBool32(f.excludeFiles);
    out.writeBool32(f.includeDomains);
    out.writeDateTime(f.start);
    out.writeDateTime(f.end);
    out.writeBool32(f.excludeDomains);
    out.writeBool32(f.excludeImages);
    out.writeBool32(f.includeCodes);
    out.writeBool32(f.excludeCodes);
    writeTexts(out, f.files);
    if (version < V1_003) writeTexts(out, f.supersededDomains);
    writeTexts(out, f.domains);
    if (version < V1_003) writeNumbers(out, f.supersededCodes);
    writeNumbers(out, f.codes);
    if (version > V1_011) {
        out.writeBool32(f.pagesOnly);
        out.writeBool32(f.filesOnly);
    }
    if (version > V1_02) out.writeBool32(f.searchEngineOnly);
}

// Versions from 2.00 on write ids as u32; older ones as u16, where the
// no-id value is 65535 and larger ids are cut to their low 16 bits.
inline void writeId(ArchiveWriter& out, FileId id, double version) {
    if (version >= V2_00) {
        out.writeU32(id);
    } else {
        out.writeU16(id == NoId ? uint16_t{65535} : static_cast<uint16_t>(id));
    }
}

inline void writeTable(ArchiveWriter& out, const FileTable& table, double version) {
    out.writeU32(static_cast<uint32_t>(table.size()));
    for (const auto& [id, text] : table) {
        writeId(out, id, version);
        out.writeText(text);
    }
}

inline void writeRecord(ArchiveWriter& out, const FileRecord& r, double version) {
    writeId(out, r.fileId, version);
    out.writeDateTime(r.dateTime);
    out.writeText(r.referrer);
    out.writeI32(r.code);
    out.writeI32(r.bytes);
    writeId(out, r.domainId, version);
    out.writeBool32(r.isImage);
    out.writeText(r.ipAddress);
    out.writeText(r.requestType);
    writeId(out, r.userAgentId, version);
    if (version > V1_01 && version < 1.022) out.writeU32(r.unusedValue);
    if (version > V1_02) {
        writeId(out, r.searchStringId, version);
        writeId(out, r.partialDomainId, version);
        writeId(out, r.fullDomainId, version);
    }
}

inline void writeIds(ArchiveWriter& out, const std::vector<FileId>& ids, double version) {
    out.writeU32(static_cast<uint32_t>(ids.size()));
    for (FileId id : ids) writeId(out, id, version);
}

inline void writeOldViewBlock(ArchiveWriter& out, const BookFileModel& m, FileOffsets& at) {
    at.oldColumnListCount = out.bytes().size();
    out.writeU32(static_cast<uint32_t>(m.oldColumns.size()));
    for (const auto& list : m.oldColumns) writeNumbers(out, list);
    out.writeU32(static_cast<uint32_t>(m.oldSortOrders.size()));
    for (const auto& list : m.oldSortOrders) writeNumbers(out, list);
    out.writeU32(static_cast<uint32_t>(m.oldReverse.size()));
    for (bool r : m.oldReverse) out.writeBool32(r);
}

inline void writeViewLists(ArchiveWriter& out, const BookFileModel& m, FileOffsets& at) {
    at.viewListCount = out.bytes().size();
    out.writeU32(static_cast<uint32_t>(m.viewLists.size()));
    for (const auto& list : m.viewLists) {
        at.viewCounts.push_back(out.bytes().size());
        out.writeU32(static_cast<uint32_t>(list.size()));
        for (const auto& v : list) writeView(out, v);
    }
}

inline void writeFilters(ArchiveWriter& out, const BookFileModel& m, FileOffsets& at) {
    if (m.version <= V1_001) {
        writeFilter(out, m.filters.at(0), m.version);
        return;
    }
    at.filterCount = out.bytes().size();
    out.writeU32(static_cast<uint32_t>(m.filters.size()));
    for (const auto& f : m.filters) writeFilter(out, f, m.version);
    at.currentFilter = out.bytes().size();
    out.writeI32(m.currentFilter);
}

inline std::string writeBookFile(const BookFileModel& m, FileOffsets* offsets = nullptr) {
    FileOffsets at;
    ArchiveWriter out;
    out.writeF64(m.version);
    if (m.version < V1_001) {
        writeOldViewBlock(out, m, at);
    } else {
        writeViewLists(out, m, at);
    }
    writeFilters(out, m, at);
    const FileTable* tables[4] = {&m.fileNames, &m.userAgents, &m.domainNames, &m.searchStrings};
    for (int t = 0; t < 4; ++t) {
        if (t == 3 && m.version <= V1_02) break;
        at.tableCounts[t] = out.bytes().size();
        writeTable(out, *tables[t], m.version);
    }
    at.recordCount = out.bytes().size();
    out.writeU32(static_cast<uint32_t>(m.records.size()));
    for (const auto& r : m.records) {
        at.recordStarts.push_back(out.bytes().size());
        writeRecord(out, r, m.version);
    }
    const std::vector<FileId>* lists[4] = {&m.fileIds, &m.domainIds, &m.partialDomainIds, &m.fullDomainIds};
    for (int l = 0; l < 4; ++l) {
        if (l >= 2 && m.version <= V1_02) break;
        at.idListCounts[l] = out.bytes().size();
        writeIds(out, *lists[l], m.version);
    }
    if (offsets) *offsets = at;
    return out.bytes();
}

// The view definitions every new database starts with, by type.
inline std::vector<std::vector<FileView>> defaultViewLists() {
    // Column numbers: Date 0, File 2, Referrer 3, Code 4, Bytes 5, Referrer
    // Domain 6, Hits 9, Order 10, the total-summary columns 11-16, Entry Page 18.
    return {
        {{"Default Records", false, {0, 2, 3, 4, 5}, {0, 2, 3, 4, 5}}},
        {{"File Summary", false, {2, 9, 10, 5}, {10, 2, 9, 5}},
         {"Domain Referrer Summary", false, {6, 9, 10, 5}, {10, 6, 9, 5}},
         {"Domain Summary by File", false, {2, 6, 9, 10, 5}, {10, 2, 6, 9, 5}}},
        {{"Entry Pages", false, {18, 9, 10}, {10, 18, 9}}},
        {{"Total Summary", false, {15, 9, 16, 11, 12, 13, 14}, {15, 9, 16, 11, 12, 13, 14}}},
    };
}

inline void patchU32(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void patchU16(std::string& bytes, std::size_t at, uint16_t value) {
    bytes.at(at) = static_cast<char>(value & 0xFF);
    bytes.at(at + 1) = static_cast<char>(value >> 8);
}

// The bytes a save of the book writes.
inline std::string storedBytes(const RecordBook& book) {
    ArchiveWriter out;
    book.store(out);
    return out.bytes();
}

// The version a file's bytes start with.
inline double leadingVersion(const std::string& bytes) {
    ArchiveReader in(bytes);
    return in.readF64("version");
}

inline void loadBytes(RecordBook& book, const std::string& bytes) {
    ArchiveReader in(bytes);
    book.load(in);
}

inline std::string textOr(const IdStringMap& table, StringId id) {
    return id == IdStringMap::NoId ? "<none>" : table.lookup(id);
}

inline std::vector<std::string> viewNames(const RecordBook& book, ViewType type) {
    std::vector<std::string> names;
    for (const auto& v : book.viewsByType[static_cast<int>(type)]) names.push_back(v->name);
    return names;
}

}  // namespace trawlex::testfiles
