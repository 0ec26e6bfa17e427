// The record book's database file: writing the current layout, and reading
// every layout the program has ever written.
//
// Loading never changes anything until the whole file has been read and
// checked. Everything is parsed into a staging area first (local string
// tables, view lists, filters, records and id lists); only a file that passed
// every check is committed into the book and the process-wide tables. A
// damaged or hostile file therefore throws ArchiveError and leaves the book
// exactly as it was.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book/KeptRecords.h"
#include "book/LoadRecords.h"
#include "book/RecordBook.h"
#include "book/StoreRecords.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "who/VisitorCache.h"

namespace trawlex {

namespace {

// Every database whose ids fit in 16 bits is written as 1.04; one whose
// tables outgrew them as 2.00, the same layout with each id as a u32; one
// whose views name a column of this program's own (a time column, Visits,
// Visitors, a share, a layout field) as 2.01, the 2.00 layout with those
// columns allowed; one whose records hold a virtual host or a time served as
// 2.10, the 2.01 layout with both at the end of each record; one whose
// filter sets hold a host or visitor criterion as 2.20, the 2.10 layout with
// those criteria at the end of each filter block.
constexpr double WrittenVersion = 1.04;
constexpr double WideVersion = 2.0;
constexpr double OwnColumnsVersion = 2.01;
constexpr double ExtrasVersion = 2.1;
constexpr double FilterCriteriaVersion = 2.2;
constexpr double OldestVersion = 0.5;

// Layout changes, by the first version that has them (or the last that has not).
constexpr double ViewListsSince = 1.001;       // view-type lists instead of the old view block
constexpr double FilterListAfter = 1.001;      // filter count, names, current-filter index
constexpr double TotalSummaryListSince = 1.011;  // four view-type lists instead of two
constexpr double SearchStringsAfter = 1.02;    // search strings and stored partial/full domains
constexpr double StoredDomainListsSince = 1.021;  // partial and full lists trusted, not rebuilt
constexpr double WideIdsSince = WideVersion;   // ids as u32 instead of u16
constexpr double OwnColumnsSince = OwnColumnsVersion;  // columns beyond the classic 24
constexpr double RecordExtrasSince = ExtrasVersion;  // virtual host and time served per record
constexpr double FilterCriteriaSince = FilterCriteriaVersion;  // host and visitor criteria per filter set

// The fewest bytes each element of a counted list can take, so that a count
// larger than the rest of the file is refused before anything is reserved.
constexpr std::size_t ViewBlockMinimum = 1 + 4 + 4 + 4;  // empty name, reverse, two empty lists
// A counted filter block: the shortest name, then the eight flags, two dates
// and three list counts that every version has.
constexpr std::size_t FilterBlockMinimum = 1 + 8 * 4 + 2 * 6 + 3 * 4;
constexpr std::size_t ColumnSize = 4;

std::size_t idSizeOf(double version) { return version >= WideIdsSince ? 4 : 2; }

std::size_t recordBlockMinimum(double version) {
    const std::size_t id = idSizeOf(version);
    // fileId, dateTime, referrer, code, bytes, domainId, isImage, ip, request, agent
    std::size_t size = id + 6 + 1 + 4 + 4 + id + 4 + 1 + 1 + id;
    if (version > 1.01 && version < 1.022) size += 4;  // the unused value of those versions
    if (version > SearchStringsAfter) size += 3 * id;
    if (version >= RecordExtrasSince) size += 1 + 4;
    return size;
}

// The shortest text that reads back as the same number ("1.001", not 1.0009999...).
std::string describeNumber(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The old view block of files below 1.001: parallel lists whose entries 0-3
// belong to the first Record view and the first three Summary views.
struct OldViewBlock {
    std::vector<std::vector<ColumnId>> columns;
    std::vector<std::vector<ColumnId>> sortOrders;
    std::vector<bool> reverse;
};

constexpr std::size_t OldViewEntries = 4;
const char* const OldViewNames[OldViewEntries] = {"Records", "File Summary", "Domain Referrer Summary",
                                                  "Domain Summary by File"};

struct StagedBook {
    // The texts of the records read; they become the book's own on commit.
    std::shared_ptr<TextPool> texts = std::make_shared<TextPool>();
    double version = 0.0;
    bool hasViewLists = false;
    std::array<std::vector<ViewPtr>, ViewTypeCount> views;
    OldViewBlock oldViews;
    bool hasFilterList = false;
    std::vector<FilterPtr> filters;  // the whole list, or the one block for the first set
    int32_t currentFilter = 0;
    IdStringMap files;
    IdStringMap agents;
    IdStringMap domains;
    IdStringMap searches;
    std::vector<RecordPtr> records;
    std::vector<StringId> fileIds;
    std::vector<StringId> domainIds;
    std::vector<StringId> partialDomainIds;
    std::vector<StringId> fullDomainIds;
    // Set when the records before the last day are to stay in the file.
    KeptRecords* keep = nullptr;
};

// ---- checks ----
// Each part of the file is checked as soon as it has been read, while it is
// still in the cache; nothing is committed before the whole file passed.

// The columns a file of the version can name.
uint32_t columnLimit(double version) { return version >= OwnColumnsSince ? ColumnCount : ClassicColumnCount; }

void checkColumns(const std::vector<ColumnId>& list, const std::string& owner, double version) {
    const uint32_t limit = columnLimit(version);
    for (ColumnId c : list) {
        if (static_cast<uint32_t>(c) >= limit) {
            throw ArchiveError(owner + " has column " + std::to_string(static_cast<uint32_t>(c)) +
                               ", outside 0-" + std::to_string(limit - 1) + " of version " +
                               describeNumber(version));
        }
    }
}

// A view shows each column once and sorts by each once; a file that repeats
// one (a hundred thousand columns, say) is damaged, not a view to build.
void checkNoRepeats(const std::vector<ColumnId>& list, const std::string& owner, const char* what) {
    std::array<bool, ColumnCount> seen{};
    for (ColumnId c : list) {
        const auto index = static_cast<std::size_t>(c);
        if (seen[index]) {
            throw ArchiveError(owner + " has " + what + " " + std::to_string(index) + " more than once");
        }
        seen[index] = true;
    }
}

void checkView(const ViewDetails& view, double version) {
    const std::string owner = "view \"" + view.name + "\"";
    checkColumns(view.columns, owner, version);
    checkColumns(view.sortOrder, owner, version);
    checkNoRepeats(view.columns, owner, "column");
    checkNoRepeats(view.sortOrder, owner, "sort key");
}

// Stored dates and times are packed fields that can hold what no calendar or
// clock does; the null date is the stored form of "no date" and stays allowed.
void checkDateTime(const DateTime& when, const std::string& owner) {
    if (!when.date.isValid()) {
        throw ArchiveError(owner + " has the date " + std::to_string(when.date.day()) + "/" +
                           std::to_string(when.date.month()) + "/" +
                           std::to_string(when.date.year() - Date::YearBase) +
                           " (day/month/years after 2000), which is no real date");
    }
    if (!when.time.isValid()) {
        throw ArchiveError(owner + " has the time " + std::to_string(when.time.hours()) + ":" +
                           std::to_string(when.time.minutes()) + ":" + std::to_string(when.time.seconds()) +
                           ", which is no time of day");
    }
}

void checkFilterDates(const Filter& filter) {
    checkDateTime(filter.start, "filter set \"" + filter.name + "\" (its start)");
    checkDateTime(filter.end, "filter set \"" + filter.name + "\" (its end)");
}

void checkOldViewBlock(const OldViewBlock& block) {
    auto needFour = [](std::size_t have, const char* what) {
        if (have < OldViewEntries) {
            throw ArchiveError("the old view block has " + std::to_string(have) + " " + what + "; " +
                               std::to_string(OldViewEntries) + " are needed");
        }
    };
    needFour(block.columns.size(), "column lists");
    needFour(block.sortOrders.size(), "sort lists");
    needFour(block.reverse.size(), "reverse flags");
    for (const auto& list : block.columns) checkColumns(list, "the old view block", OldestVersion);
    for (const auto& list : block.sortOrders) checkColumns(list, "the old view block", OldestVersion);
    // Entries past the fourth are read and ignored.
    for (std::size_t i = 0; i < OldViewEntries; ++i) {
        checkNoRepeats(block.columns[i], "the old view block", "column");
        checkNoRepeats(block.sortOrders[i], "the old view block", "sort key");
    }
}

void checkFilters(const StagedBook& s) {
    if (s.filters.empty()) throw ArchiveError("the file has no filter sets");
    if (s.currentFilter < 0 || static_cast<std::size_t>(s.currentFilter) >= s.filters.size()) {
        throw ArchiveError("current filter index " + std::to_string(s.currentFilter) +
                           " is outside the " + std::to_string(s.filters.size()) + " filter sets");
    }
}

bool knownId(StringId id, const IdStringMap& table) { return id == IdStringMap::NoId || table.contains(id); }

void checkRecordId(StringId id, const IdStringMap& table, std::size_t index, const char* field,
                   const char* tableName) {
    if (!knownId(id, table)) {
        throw ArchiveError("record " + std::to_string(index + 1) + " has " + field + " " +
                           std::to_string(id) + ", which is not in the " + tableName + " table");
    }
}

void checkIdList(const std::vector<StringId>& ids, const IdStringMap& table, const char* what,
                 const char* tableName) {
    for (StringId id : ids) {
        if (!knownId(id, table)) {
            throw ArchiveError(std::string("the ") + what + " holds id " + std::to_string(id) +
                               ", which is not in the " + tableName + " table");
        }
    }
}

// Every id of a record names a text of its table or is the no-id value.
void checkRecord(const Record& r, const StagedBook& s, std::size_t i) {
    checkRecordId(r.fileId, s.files, i, "file id", "file-name");
    checkRecordId(r.userAgentId, s.agents, i, "user-agent id", "user-agent");
    checkRecordId(r.domainId, s.domains, i, "domain id", "domain-name");
    checkRecordId(r.partialDomainId, s.domains, i, "partial domain id", "domain-name");
    checkRecordId(r.fullDomainId, s.domains, i, "full domain id", "domain-name");
    checkRecordId(r.searchStringId, s.searches, i, "search-string id", "search-string");
    // The owner's name is made only for the message: a million records pass here.
    if (!r.dateTime.date.isValid() || !r.dateTime.time.isValid()) {
        checkDateTime(r.dateTime, "record " + std::to_string(i + 1));
    }
}

// ---- reading into the staging area ----
// Reading throws ArchiveError at the first value that is missing or wrong.

double readVersion(ArchiveReader& in) {
    const double version = in.readF64("version number");
    if (!std::isfinite(version)) throw ArchiveError("the version number is not a finite number");
    if (version < OldestVersion) {
        throw ArchiveError("version " + describeNumber(version) + " is older than any database file");
    }
    return version;
}

std::vector<ColumnId> readColumnList(ArchiveReader& in, const char* what) {
    const uint32_t count = in.readCount(what, ColumnSize);
    std::vector<ColumnId> list;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) list.push_back(static_cast<ColumnId>(in.readU32(what)));
    return list;
}

void readOldViewBlock(ArchiveReader& in, OldViewBlock& block) {
    const uint32_t columnLists = in.readCount("number of column lists", ColumnSize);
    for (uint32_t i = 0; i < columnLists; ++i) block.columns.push_back(readColumnList(in, "column list"));
    const uint32_t sortLists = in.readCount("number of sort lists", ColumnSize);
    for (uint32_t i = 0; i < sortLists; ++i) block.sortOrders.push_back(readColumnList(in, "sort list"));
    const uint32_t flags = in.readCount("number of reverse flags", 4);
    for (uint32_t i = 0; i < flags; ++i) block.reverse.push_back(in.readBool32("reverse flag"));
}

void readViewLists(ArchiveReader& in, StagedBook& s) {
    const uint32_t lists = in.readCount("number of view-type lists", 4);
    const uint32_t allowed = s.version < TotalSummaryListSince ? 2 : ViewTypeCount;
    if (lists > allowed) {
        throw ArchiveError("the file has " + std::to_string(lists) + " view-type lists; version " +
                           describeNumber(s.version) + " has at most " + std::to_string(allowed));
    }
    for (uint32_t t = 0; t < lists; ++t) {
        const uint32_t count = in.readCount("number of views", ViewBlockMinimum);
        auto& list = s.views[t];
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto view = std::make_shared<ViewDetails>();
            view->load(in);
            checkView(*view, s.version);
            list.push_back(std::move(view));
        }
    }
}

void readFilters(ArchiveReader& in, const RecordBook& book, StagedBook& s) {
    if (!s.hasFilterList) {
        // One block, read over the book's first set: what the old layout
        // lacks keeps that set's values.
        auto first = book.filterSets.empty() ? std::make_shared<Filter>()
                                             : std::make_shared<Filter>(*book.filterSets.front());
        first->load(in);
        checkFilterDates(*first);
        s.filters.push_back(std::move(first));
        return;
    }
    const uint32_t count = in.readCount("number of filter sets", FilterBlockMinimum);
    s.filters.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto filter = std::make_shared<Filter>();
        filter->load(in);
        checkFilterDates(*filter);
        s.filters.push_back(std::move(filter));
    }
    s.currentFilter = in.readI32("current filter index");
    checkFilters(s);
}

void readTables(ArchiveReader& in, StagedBook& s) {
    s.files.load(in);
    s.agents.load(in);
    s.domains.load(in);
    if (s.version > SearchStringsAfter) s.searches.load(in);
}

// The records before the last day stay where they are; the last day's are
// decoded from the file as a load decodes them.
void keepRecords(ArchiveReader& in, uint32_t count, StagedBook& s) {
    // Only the layouts a save writes can be copied into a saved file as they are.
    if (s.version != WrittenVersion && s.version != WideVersion && s.version != OwnColumnsVersion) {
        throw ArchiveError("records of version " + describeNumber(s.version) + " are written anew");
    }
    const KeptRecords::LastDay day = s.keep->walk(in, count, s.files, s.agents, s.domains, s.searches);
    const std::size_t first = s.keep->count();
    s.keep->load(day.offset, day.length, day.count, s.texts, s.records,
                 [&s, first](const Record& record, std::size_t i) { checkRecord(record, s, first + i); });
}

void readRecords(ArchiveReader& in, StagedBook& s) {
    const uint32_t count = in.readCount("number of records", recordBlockMinimum(s.version));
    if (s.keep) {
        keepRecords(in, count, s);
        return;
    }
    loadRecords(in, count, s.texts, s.records,
                [&s](const Record& record, std::size_t i) { checkRecord(record, s, i); });
}

void readIdList(ArchiveReader& in, const char* what, const IdStringMap& table, const char* tableName,
                std::vector<StringId>& ids) {
    const uint32_t count = in.readCount(what, in.idSize());
    ids.reserve(count);
    for (uint32_t i = 0; i < count; ++i) ids.push_back(in.readId(what));
    checkIdList(ids, table, what, tableName);
}

void readIdLists(ArchiveReader& in, StagedBook& s) {
    readIdList(in, "file id list", s.files, "file-name", s.fileIds);
    readIdList(in, "domain id list", s.domains, "domain-name", s.domainIds);
    if (s.version > SearchStringsAfter) {
        readIdList(in, "partial domain id list", s.domains, "domain-name", s.partialDomainIds);
        readIdList(in, "full domain id list", s.domains, "domain-name", s.fullDomainIds);
    }
}

void readBook(ArchiveReader& in, const RecordBook& book, StagedBook& s) {
    s.version = readVersion(in);
    in.fileVersion = s.version;
    in.wideIds = s.version >= WideIdsSince;
    in.recordExtras = s.version >= RecordExtrasSince;
    in.filterCriteria = s.version >= FilterCriteriaSince;
    s.hasViewLists = s.version >= ViewListsSince;
    s.hasFilterList = s.version > FilterListAfter;
    if (s.hasViewLists) {
        readViewLists(in, s);
    } else {
        readOldViewBlock(in, s.oldViews);
        checkOldViewBlock(s.oldViews);
    }
    readFilters(in, book, s);
    readTables(in, s);
    readRecords(in, s);
    readIdLists(in, s);
    // Nothing follows the last id list. More bytes mean a file written twice
    // over, junk appended, or counts zeroed by damage that happened to read as
    // a smaller, valid database: loading that and saving it later would lose
    // the rest.
    if (!in.atEnd()) {
        throw ArchiveError("the file goes on after the end of the database: " + std::to_string(in.remaining()) +
                           " more bytes");
    }
}

// ---- committing ----

// Entry i of the old view block goes to the first Record view (i = 0) or to
// the i-th Summary view; a book that has fewer such views gets them made.
void applyOldViewBlock(RecordBook& book, const OldViewBlock& block) {
    auto& recordViews = book.viewsByType[static_cast<int>(ViewType::Record)];
    auto& summaryViews = book.viewsByType[static_cast<int>(ViewType::Summary)];
    if (recordViews.empty()) recordViews.push_back(std::make_shared<ViewDetails>());
    while (summaryViews.size() < OldViewEntries - 1) summaryViews.push_back(std::make_shared<ViewDetails>());
    const ViewPtr targets[OldViewEntries] = {recordViews[0], summaryViews[0], summaryViews[1], summaryViews[2]};
    for (std::size_t i = 0; i < OldViewEntries; ++i) {
        ViewDetails& view = *targets[i];
        view.name = OldViewNames[i];
        view.columns = block.columns[i];
        view.sortOrder = block.sortOrders[i];
        view.reverse = block.reverse[i];
    }
}

void commitViews(RecordBook& book, StagedBook& s) {
    if (s.hasViewLists) {
        book.viewsByType = std::move(s.views);
        if (s.version < TotalSummaryListSince) book.addTotalSummaryView();
    } else {
        applyOldViewBlock(book, s.oldViews);
    }
    if (book.viewsByType[static_cast<int>(ViewType::Visits)].empty()) book.addEntryPagesView();
    // Every type keeps at least one view (the view manager never deletes the
    // last one); a file without any gets the defaults rather than a hole.
    for (ViewType type : {ViewType::Record, ViewType::Summary, ViewType::TotalSummary}) {
        if (book.viewsByType[static_cast<int>(type)].empty()) book.createDefaultViews(type);
    }
}

void commitFilters(RecordBook& book, StagedBook& s) {
    if (s.hasFilterList) {
        book.filterSets = std::move(s.filters);
        book.currentFilter = s.currentFilter;
    } else if (book.filterSets.empty()) {
        book.filterSets = std::move(s.filters);
        book.currentFilter = 0;
    } else {
        *book.filterSets.front() = std::move(*s.filters.front());
    }
}

// Records of files up to 1.02 stored only the unresolved domain: the resolved
// forms and the search string are worked out from it and the referrer now that
// the tables are in place.
void deriveReferrerValues(const std::vector<RecordPtr>& records) {
    for (const auto& record : records) {
        if (record->domainId == IdStringMap::NoId) continue;
        resolveDomain(*record);
        extractSearchString(*record);
    }
}

// In order of first appearance; sortValueLists orders them afterwards.
std::vector<StringId> distinctIds(const std::vector<RecordPtr>& records, StringId Record::*member) {
    IdPresence seen;
    std::vector<StringId> ids;
    for (const auto& record : records) seen.addTo(ids, (*record).*member);
    return ids;
}

// After the old views are replaced the current one may be gone; the list view
// selects a view again later, but until then it must be one the book holds.
void keepCurrentViewValid(RecordBook& book) {
    const auto& list = book.viewsByType[static_cast<int>(book.currentViewType)];
    for (const auto& view : list) {
        if (view == book.currentView) return;
    }
    book.currentView = list.empty() ? nullptr : list.front();
}

void commitBook(RecordBook& book, StagedBook& s, AfterLoad after) {
    loadExtensionLists();
    book.clearContents();
    book.temporaryFilter.reset();
    book.visitFocus = nullptr;
    book.visitFocusShown = false;

    fileNames.swap(s.files);
    userAgents.swap(s.agents);
    // The ids now name other texts: nothing classified before still holds.
    resetVisitorCache();
    domainNames.swap(s.domains);
    searchStrings.swap(s.searches);

    commitViews(book, s);
    commitFilters(book, s);
    book.texts = std::move(s.texts);
    book.records = std::move(s.records);
    book.fileIds = std::move(s.fileIds);
    book.domainIds = std::move(s.domainIds);
    book.partialDomainIds = std::move(s.partialDomainIds);
    book.fullDomainIds = std::move(s.fullDomainIds);

    if (s.version <= SearchStringsAfter) deriveReferrerValues(book.records);
    book.sortRecords();
    if (s.version < StoredDomainListsSince) {
        book.partialDomainIds = distinctIds(book.records, &Record::partialDomainId);
        book.fullDomainIds = distinctIds(book.records, &Record::fullDomainId);
        book.sortValueLists();
    }
    keepCurrentViewValid(book);
    if (after == AfterLoad::ReadFollows) {
        book.visitsPending = true;
        return;
    }
    book.processVisits(DateTime{});
    if (after == AfterLoad::ViewFollows) {
        book.filterRecords();
    } else {
        book.applyFilter();
    }
}

// ---- writing ----

void writeIdList(ArchiveWriter& out, const std::vector<StringId>& ids) {
    out.writeU32(static_cast<uint32_t>(ids.size()));
    for (StringId id : ids) out.writeId(id);
}

// Room for the whole record part at once, so the buffer never regrows while
// a million records are written.
std::size_t recordBytesEstimate(const std::vector<RecordPtr>& records, double version) {
    std::size_t total = 0;
    for (const auto& r : records) {
        total += recordBlockMinimum(version) + r->referrer.size() + r->ipAddress.size() + r->requestType.size();
    }
    return total;
}

}  // namespace

// Records and id lists hold only ids their tables gave out (or the missing
// id), so the tables alone decide whether 16-bit ids suffice.
namespace {

bool namesOwnColumn(const std::vector<ColumnId>& list) {
    return std::any_of(list.begin(), list.end(), [](ColumnId c) { return !isClassicColumn(c); });
}

bool usesNewFilterCriteria(const std::vector<FilterPtr>& sets) {
    return std::any_of(sets.begin(), sets.end(), [](const FilterPtr& f) { return f && f->holdsNewCriteria(); });
}

// Filter sets name no column: their host and visitor criteria make the file
// 2.20 (usesNewFilterCriteria).
bool usesOwnColumns(const std::array<std::vector<ViewPtr>, ViewTypeCount>& lists) {
    for (const auto& list : lists) {
        for (const ViewPtr& view : list) {
            if (namesOwnColumn(view->columns) || namesOwnColumn(view->sortOrder)) return true;
        }
    }
    return false;
}

}  // namespace

double RecordBook::writtenVersion() const {
    if (usesNewFilterCriteria(filterSets)) return FilterCriteriaVersion;
    const bool extras = std::any_of(records.begin(), records.end(), [](const RecordPtr& r) { return r->holdsExtras(); });
    if (extras) return ExtrasVersion;
    if (usesOwnColumns(viewsByType)) return OwnColumnsVersion;
    return stringTablesFitNarrowIds() ? WrittenVersion : WideVersion;
}

void RecordBook::store(ArchiveWriter& out) const { storeWith(out, nullptr); }

void RecordBook::store(ArchiveWriter& out, const KeptRecords& kept) const { storeWith(out, &kept); }

void RecordBook::storeWith(ArchiveWriter& out, const KeptRecords* kept) const {
    const double version = writtenVersion();
    if (kept && kept->count() > 0 && kept->version() != version) {
        throw std::logic_error("kept records are stored in another layout than the one written");
    }
    out.wideIds = version >= WideIdsSince;
    out.recordExtras = version >= RecordExtrasSince;
    out.filterCriteria = version >= FilterCriteriaSince;
    if (!out.writesToFile()) {
        std::string& buffer = out.bytes();
        const std::size_t keptBytes = kept ? static_cast<std::size_t>(kept->length()) : 0;
        buffer.reserve(buffer.size() + keptBytes + recordBytesEstimate(records, version) + 64 * 1024);
    }

    out.writeF64(version);
    out.writeU32(static_cast<uint32_t>(viewsByType.size()));
    for (const auto& list : viewsByType) {
        out.writeU32(static_cast<uint32_t>(list.size()));
        for (const auto& view : list) view->store(out);
    }
    out.writeU32(static_cast<uint32_t>(filterSets.size()));
    for (const auto& filter : filterSets) filter->store(out);
    out.writeI32(currentFilter);

    fileNames.store(out);
    userAgents.store(out);
    domainNames.store(out);
    searchStrings.store(out);

    const uint32_t keptCount = kept ? kept->count() : 0;
    out.writeU32(keptCount + static_cast<uint32_t>(records.size()));
    if (keptCount > 0) {
        kept->checkUnchanged();
        out.writeFileRange(kept->file(), kept->offset(), kept->length());
    }
    storeRecords(out, records);

    writeIdList(out, fileIds);
    writeIdList(out, domainIds);
    writeIdList(out, partialDomainIds);
    writeIdList(out, fullDomainIds);
}

// The loaded records' texts go into a pool of their own, so that a file
// refused half-way leaves nothing in this book's pool, and the texts of the
// contents this load replaces go with the last of those records.
void RecordBook::load(ArchiveReader& in, AfterLoad after) {
    StagedBook staged;
    {
        const TextPool::Use loadedTexts(staged.texts);
        readBook(in, *this, staged);
    }
    commitBook(*this, staged, after);
}

void RecordBook::loadKeepingRecords(ArchiveReader& in, KeptRecords& kept) {
    StagedBook staged;
    staged.keep = &kept;
    {
        const TextPool::Use loadedTexts(staged.texts);
        readBook(in, *this, staged);
    }
    commitBook(*this, staged, AfterLoad::ReadFollows);
}

}  // namespace trawlex
