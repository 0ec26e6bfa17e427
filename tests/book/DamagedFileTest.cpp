// Damaged and hostile database files: each is refused with a message naming
// what is wrong, and the book that was open before, with the process-wide
// string tables, stays exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/IdStringMap.h"
#include "ingest/SearchEngines.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;
using testing::ScratchFolder;

// A good file of the version: two filter sets, every table filled, records
// with every id set, and the views of its time.
BookFileModel goodFile(double version) {
    BookFileModel m;
    m.version = version;
    // Before 1.001 the views are stored as one block of three parallel lists with four entries
    // each: entry 1 shows columns 2, 9 and 10, sorts by column 10 and is not reversed. From 1.001
    // on there is a list of named views for each view type instead.
    if (version < V1_001) {
        m.oldColumns = {{0, 2}, {2, 9, 10}, {6, 9, 10}, {2, 6, 9, 10}};
        m.oldSortOrders = {{0}, {10}, {10}, {10}};
        m.oldReverse = {false, false, false, false};
    } else {
        m.viewLists = defaultViewLists();
        // Before 1.011 there are two view types, so the later lists are dropped. The damage rows
        // count on it: one list pushed back makes 3 in a 1.01 file and 5 in a 1.04 file.
        if (version < V1_011) m.viewLists.resize(2);
    }
    FileFilter second;
    second.name = "Errors";
    second.includeCodes = true;
    second.codes = {404};
    m.filters.push_back(second);
    // With two sets and the second one current, index 1 is the highest good value; the damage rows
    // use 2 and -1, the nearest bad ones on either side.
    m.currentFilter = 1;
    // The damage rows take ids these tables lack: file 3 and 77, agent 9, domains 5, 6, 9 and 50,
    // search string 2. An entry added here under one of those ids would turn its row into a good
    // file.
    m.fileNames = {{1, "/a.htm"}, {2, "/b.gif"}};
    m.userAgents = {{1, "Lynx"}};
    m.domainNames = {{1, "- (no referrer)"}, {2, "example"}, {3, "example.com"}, {4, "www.example.com"}};
    m.searchStrings = {{1, "terms"}};
    FileRecord a{1, at(2, 3, 2004, 8, 0, 0), "http://www.example.com/?q=terms", 200, 10, 4, false, "10.1.1.1", "GET", 1};
    FileRecord b{2, at(2, 3, 2004, 8, 0, 9), "-", 304, 0, 1, true, "10.1.1.1", "GET", 1};
    // These ids are filled for versions after 1.02. The first record then points at "terms",
    // "example.com" and "example"; the second, which has no referrer, points at the text for that
    // and keeps its default search-string id.
    if (version > V1_02) {
        a.searchStringId = 1;
        a.partialDomainId = 3;
        a.fullDomainId = 2;
        b.partialDomainId = 1;
        b.fullDomainId = 1;
    }
    m.records = {a, b};
    // Each list holds the distinct ids the two records use in that role, in record order: domains
    // 4 and 1, partial domains 3 and 1, full domains 2 and 1.
    m.fileIds = {1, 2};
    m.domainIds = {4, 1};
    m.partialDomainIds = {3, 1};
    m.fullDomainIds = {2, 1};
    return m;
}

// The file the book holds before each damaged one is tried.
BookFileModel previousFile() {
    BookFileModel m;
    m.viewLists = defaultViewLists();
    // List 1 holds the summary views. SetUp selects this added one, so the snapshot has a current
    // view that came from the file.
    m.viewLists[1].push_back({"Agents", true, {8, 9, 10}, {9, 8}});
    m.filters[0].name = "Everything";
    // The ids are the same as in goodFile but most texts differ: file 1 is "/old.htm" here and
    // "/a.htm" there. A refused load that overwrote a single table entry would therefore show in
    // the comparison.
    m.fileNames = {{1, "/old.htm"}};
    m.userAgents = {{1, "Old Agent"}};
    m.domainNames = {{1, "- (no referrer)"}};
    m.searchStrings = {{1, "old search"}};
    m.records = {{1, at(1, 1, 2003, 12, 0, 0), "-", 200, 99, 1, false, "192.0.2.1", "GET", 1, 0, NoId, 1, 1}};
    m.fileIds = {1};
    m.domainIds = {1};
    m.partialDomainIds = {1};
    m.fullDomainIds = {1};
    return m;
}

// Gives one string for the whole table, such as "1=Lynx;", so that a text added, lost or moved to
// another id changes it.
std::string describeTable(const IdStringMap& table) {
    std::string out;
    for (const auto& [id, text] : table.entriesByText()) out += std::to_string(id) + "=" + *text + ";";
    return out;
}

// The view added in previousFile reads "Agents reversed: 8 9 10 / 9 8". The slash parts the shown
// columns from the sort keys, so a number moving from one list to the other changes the text.
std::string describeView(const ViewDetails& v) {
    std::string out = v.name + (v.reverse ? " reversed:" : ":");
    for (ColumnId c : v.columns) out += " " + std::to_string(static_cast<uint32_t>(c));
    out += " /";
    for (ColumnId c : v.sortOrder) out += " " + std::to_string(static_cast<uint32_t>(c));
    return out;
}

// Ids are written as bare numbers, not looked up; the texts behind them are covered by the table
// entries in stateOf. Date and time go in as their packed values, which also works for a null
// date.
std::string describeRecord(const Record& r) {
    return std::to_string(r.fileId) + " " + std::to_string(r.dateTime.date.value) + " " +
           std::to_string(r.dateTime.time.value) + " " + r.referrer.str() + " " + std::to_string(r.code) + " " +
           std::to_string(r.bytes) + " " + std::to_string(r.domainId) + " " + std::to_string(r.partialDomainId) +
           " " + std::to_string(r.fullDomainId) + " " + std::to_string(r.searchStringId) + " " +
           std::to_string(r.userAgentId) + " " + r.ipAddress.str() + " " + r.requestType.str() +
           (r.isImage ? " image" : "") + (r.isPage ? " page" : "");
}

// Everything a load could change, objects by identity and by contents.
struct BookState {
    // The two lists run in parallel: objects[i] is the address of what contents[i] describes, or
    // null where no single object stands behind the text. Addresses are compared and not followed,
    // so a snapshot may outlive the objects it was taken from.
    std::vector<const void*> objects;
    std::vector<std::string> contents;
    friend bool operator==(const BookState&, const BookState&) = default;
};

BookState stateOf(const RecordBook& book) {
    BookState s;
    auto add = [&s](const void* object, std::string text) {
        s.objects.push_back(object);
        s.contents.push_back(std::move(text));
    };
    for (const auto& r : book.records) add(r.get(), "record " + describeRecord(*r));
    // For filtered records and rows the address and the position are what counts; the text is just
    // a label. A list rebuilt with equal but new objects is a change.
    for (const auto& r : book.filteredRecords) add(r.get(), "filtered");
    for (const auto& row : book.rows) add(row.get(), "row");
    for (int t = 0; t < ViewTypeCount; ++t) {
        // The type number is part of the text, so a view that turns up under another type is
        // noticed.
        for (const auto& v : book.viewsByType[t]) add(v.get(), "view " + std::to_string(t) + " " + describeView(*v));
    }
    for (const auto& f : book.filterSets) {
        add(f.get(), "filter " + f->name + (f->includeCodes ? " codes" : "") + " " + std::to_string(f->codes.size()));
    }
    add(book.currentView.get(), "current view type " + std::to_string(static_cast<int>(book.currentViewType)));
    add(nullptr, "current filter " + std::to_string(book.currentFilter));
    // The id lists are plain numbers without objects of their own, so they are compared by value,
    // order included.
    const std::vector<StringId>* lists[4] = {&book.fileIds, &book.domainIds, &book.partialDomainIds,
                                             &book.fullDomainIds};
    for (const auto* list : lists) {
        std::string text = "ids";
        for (StringId id : *list) text += " " + std::to_string(id);
        add(nullptr, text);
    }
    // These tables belong to the process and not to the book, yet loading fills them. Reading them
    // here catches a load that adds texts and then fails on a later part of the file.
    add(nullptr, "files " + describeTable(fileNames));
    add(nullptr, "agents " + describeTable(userAgents));
    add(nullptr, "domains " + describeTable(domainNames));
    add(nullptr, "searches " + describeTable(searchStrings));
    return s;
}

// Each test starts from previousFile and one snapshot of it. As a refusal must change nothing, the
// same book and snapshot serve for many refusals in a row. The snapshot is not taken again after a
// successful load, so expectRefused cannot follow one in the same test.
class DamagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The string tables outlast any one book, so texts from an earlier test are cleared before
        // this one loads its own.
        resetProcessState();
        book = std::make_unique<RecordBook>();
        // The engine fits the first record of goodFile, whose referrer is on example.com and
        // carries q=terms.
        setSearchEngines({{"example.com", "q="}});
        loadBytes(*book, writeBookFile(previousFile()));
        book->selectView(ViewType::Summary, "Agents");
        // Taken last, because selecting a view changes the current view, which is part of the
        // state.
        before = stateOf(*book);
    }
    void TearDown() override {
        // The book goes first, while the tables its ids refer to are still filled.
        book.reset();
        resetProcessState();
    }

    // Loads the bytes and expects a refusal that changed nothing, whose
    // message holds one of the fragments.
    void expectRefused(const std::string& bytes, std::vector<std::string> fragments) {
        try {
            loadBytes(*book, bytes);
            // This records a failure without leaving the function, so the comparison at the end
            // still runs. An exception of another type is not caught here and fails the test by
            // itself.
            ADD_FAILURE() << "the file was accepted";
        } catch (const ArchiveError& e) {
            const std::string message = e.what();
            bool named = false;
            // One matching fragment is enough; a cut file, for example, may be refused in either
            // of two ways depending on where it breaks off.
            for (const auto& fragment : fragments) named = named || message.find(fragment) != std::string::npos;
            EXPECT_TRUE(named) << message;
        }
        EXPECT_TRUE(stateOf(*book) == before) << "the failed load changed the book or the string tables";
    }

    std::unique_ptr<RecordBook> book;
    BookState before;
};

TEST_F(DamagedFileTest, TheGoodFilesOfTheseTestsLoad) {
    // The other tests lean on this one: if goodFile were refused as it stands, a damaged copy
    // could be refused for the wrong reason. The second check shows that stateOf does notice a
    // load.
    for (double version : {V1_0, V1_001, V1_002, V1_02, V1_021, V1_04, V2_00}) {
        SCOPED_TRACE(version);
        loadBytes(*book, writeBookFile(goodFile(version)));
        EXPECT_EQ(book->records.size(), 2u);
        EXPECT_FALSE(stateOf(*book) == before);
    }
}

TEST_F(DamagedFileTest, AFileCutShortAnywhereIsRefused) {
    for (double version : {V1_0, V1_001, V1_002, V1_02, V1_021, V1_04}) {
        const std::string whole = writeBookFile(goodFile(version));
        // Length 0 is the empty file, and the full length is left out because that file is good.
        // Every prefix is loaded, so the time grows with the square of the file size: goodFile
        // should stay small.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE("version " + std::to_string(version) + ", cut at " + std::to_string(length));
            // Either a value breaks off, or a count is found to claim more than is left.
            expectRefused(whole.substr(0, length), {"ends in the middle of", "is larger than the file"});
            // Stops at the first bad cut. A file accepted by mistake replaces the book, and every
            // later cut would then fail against the old snapshot too.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// One row of the table: `what` labels it in the test output, and `fragment` must occur in the
// refusal's message. Both point at string literals, which live as long as the program.
struct Damage {
    const char* what;
    std::string bytes;
    const char* fragment;
};

// The model is built as a 1.04 file and its number replaced afterwards, so the comparisons in
// goodFile do not meet a NaN or a version outside the known range.
std::string withVersion(double version) {
    BookFileModel m = goodFile(V1_04);
    m.version = version;
    return writeBookFile(m);
}

// Damages the model before it is written, so the counts in the file agree with the lists: popping
// one of four column lists gives a file that says 3 and holds 3. For wrong values in a well-formed
// file.
template <typename Change>
std::string changed(double version, Change change) {
    BookFileModel m = goodFile(version);
    change(m);
    return writeBookFile(m);
}

// Damages the bytes after writing, for what a model cannot express, such as a count that disagrees
// with what follows it. The writer reports where each count landed; those offsets hold until a
// patch changes the length of the bytes.
template <typename Patch>
std::string patched(double version, Patch patch) {
    FileOffsets at;
    std::string bytes = writeBookFile(goodFile(version), &at);
    patch(bytes, at);
    return bytes;
}

// Messages number records from 1, so a change to records[1] is expected as "record 2". The rows
// use different versions so that the old layouts are checked as well as the new.
std::vector<Damage> damagedFiles() {
    // A NaN makes every ordered comparison false, so a lower limit written as "less than" would
    // not stop it; it needs a row of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Dates are packed as day, month shifted by 5 and year since 2000 shifted by 9: 30 | 2 << 5 |
    // 4 << 9 is 30 February 2004, reported as 30/2/4. Times are packed as second, minute shifted
    // by 6 and hour shifted by 12, so 0xFFFFFFFF reads as hour 1048575, minute 63, second 63.
    // Date(31) has month 0 and year 0. The shifts bind tighter than the bars, so no parentheses
    // are needed.
    return {
        {"empty file", "", "version"},
        {"version not a number", withVersion(nan), "version number is not a finite number"},
        {"version infinite", withVersion(inf), "version number is not a finite number"},
        {"version minus infinite", withVersion(-inf), "version number is not a finite number"},
        {"version below 0.5", withVersion(0.49), "older than any database file"},
        {"version negative", withVersion(-1.04), "older than any database file"},
        {"view-type list count beyond the file",
         patched(V1_04, [](std::string& b, const FileOffsets& at) { patchU32(b, at.viewListCount, 0xFFFFFFFF); }),
         "number of view-type lists"},
        {"five view-type lists",
         changed(V1_04, [](BookFileModel& m) { m.viewLists.push_back({}); }), "5 view-type lists"},
        {"three view-type lists before 1.011",
         changed(V1_01, [](BookFileModel& m) { m.viewLists.push_back({}); }), "3 view-type lists"},
        {"view count beyond the file",
         patched(V1_04, [](std::string& b, const FileOffsets& at) { patchU32(b, at.viewCounts[1], 50000); }),
         "number of views"},
        {"view name longer than the file",
         patched(V1_04,
                 [](std::string& b, const FileOffsets& at) {
                     // FF, FFFF, then a 32-bit length far past the end.
                     const std::size_t name = at.viewCounts[0] + 4;
                     // The name starts right after the 4-byte view count, with a one-byte length
                     // that these seven bytes replace. The low byte comes first, so the new length
                     // is 0x70000000. The size 7 must be given, since the literal contains zero
                     // bytes and would otherwise end at the first of them.
                     b.replace(name, 1, std::string("\xFF\xFF\xFF\x00\x00\x00\x70", 7));
                 }),
         "view name"},
        {"column 27 in a view", changed(V1_04, [](BookFileModel& m) { m.viewLists[0][0].columns.push_back(27); }),
         "column 27"},
        {"sort key 4000000000 in a view",
         changed(V1_04, [](BookFileModel& m) { m.viewLists[3][0].sortOrder[0] = 4000000000u; }), "column 4000000000"},
        {"old view block with three column lists",
         changed(V1_0, [](BookFileModel& m) { m.oldColumns.pop_back(); }), "3 column lists"},
        {"old view block with two sort lists",
         changed(V1_0, [](BookFileModel& m) { m.oldSortOrders.resize(2); }), "2 sort lists"},
        {"old view block without reverse flags", changed(V1_0, [](BookFileModel& m) { m.oldReverse.clear(); }),
         "0 reverse flags"},
        {"old view block with column 99", changed(V1_0, [](BookFileModel& m) { m.oldColumns[2].push_back(99); }),
         "column 99"},
        {"old column list count beyond the file",
         patched(V1_0, [](std::string& b, const FileOffsets& at) { patchU32(b, at.oldColumnListCount, 1u << 30); }),
         "number of column lists"},
        {"no filter sets", changed(V1_04, [](BookFileModel& m) { m.filters.clear(); }), "no filter sets"},
        {"filter count beyond the file",
         patched(V1_04, [](std::string& b, const FileOffsets& at) { patchU32(b, at.filterCount, 100000); }),
         "number of filter sets"},
        {"current filter past the list", changed(V1_04, [](BookFileModel& m) { m.currentFilter = 2; }),
         "current filter index 2"},
        {"current filter negative", changed(V1_002, [](BookFileModel& m) { m.currentFilter = -1; }),
         "current filter index -1"},
        {"string table count beyond the file",
         patched(V1_04, [](std::string& b, const FileOffsets& at) { patchU32(b, at.tableCounts[2], 0xFFFFFFFF); }),
         "string table"},
        {"record count beyond the file",
         patched(V1_04, [](std::string& b, const FileOffsets& at) { patchU32(b, at.recordCount, 0x7FFFFFFF); }),
         "number of records"},
        {"record count one too many",
         patched(V1_02, [](std::string& b, const FileOffsets& at) { patchU32(b, at.recordCount, 3); }),
         "ends in the middle of"},
        {"file id not in the table", changed(V1_04, [](BookFileModel& m) { m.records[1].fileId = 77; }),
         "record 2 has file id 77"},
        {"file id 0", changed(V1_0, [](BookFileModel& m) { m.records[0].fileId = 0; }), "record 1 has file id 0"},
        {"user agent id not in the table", changed(V1_011, [](BookFileModel& m) { m.records[0].userAgentId = 9; }),
         "user-agent id 9"},
        {"domain id not in the table", changed(V1_02, [](BookFileModel& m) { m.records[0].domainId = 50; }),
         "domain id 50"},
        {"partial domain id not in the table",
         changed(V1_04, [](BookFileModel& m) { m.records[1].partialDomainId = 5; }), "partial domain id 5"},
        {"full domain id not in the table", changed(V1_021, [](BookFileModel& m) { m.records[0].fullDomainId = 6; }),
         "full domain id 6"},
        {"search-string id not in the table",
         changed(V1_04, [](BookFileModel& m) { m.records[1].searchStringId = 2; }), "search-string id 2"},
        {"search-string id with an empty search-string table",
         changed(V1_021, [](BookFileModel& m) {
             // The id 1 was good until the table was emptied, so this row checks that an empty
             // table is not taken as leave to skip the check.
             m.searchStrings.clear();
             m.records[0].searchStringId = 1;
         }),
         "search-string id 1"},
        {"file id list naming a file not in the table",
         changed(V1_04, [](BookFileModel& m) { m.fileIds.push_back(3); }), "file id list holds id 3"},
        {"partial domain list naming a domain not in the table",
         changed(V1_04, [](BookFileModel& m) { m.partialDomainIds.push_back(9); }),
         "partial domain id list holds id 9"},
        {"id list count beyond the file",
         patched(V1_04, [](std::string& b, const FileOffsets& at) { patchU32(b, at.idListCounts[3], 3); }),
         "full domain id list"},
        {"junk after the last id list", writeBookFile(goodFile(V1_04)) + "junk", "goes on after the end"},
        {"a database written twice", writeBookFile(goodFile(V2_00)) + writeBookFile(goodFile(V2_00)),
         "goes on after the end"},
        {"one byte after an old file", writeBookFile(goodFile(V1_0)) + std::string(1, '\0'), "1 more bytes"},
        {"the tail zeroed from the string tables on",
         patched(V1_04, [](std::string& b, const FileOffsets& at) {
             // Zeros read as counts of nothing: empty tables, no records, empty id lists. Each
             // part is valid by itself, so what gives the file away is the bytes left over after
             // the last list.
             std::fill(b.begin() + static_cast<std::ptrdiff_t>(at.tableCounts[0]), b.end(), '\0');
         }),
         "goes on after the end"},
        {"the tail of a 2.00 file zeroed",
         patched(V2_00, [](std::string& b, const FileOffsets& at) {
             // Here the first two tables stay whole and the zeros begin at the third table's
             // count.
             std::fill(b.begin() + static_cast<std::ptrdiff_t>(at.tableCounts[2]), b.end(), '\0');
         }),
         "goes on after the end"},
        {"record dated day 31 of month 15, year 127",
         changed(V1_04, [](BookFileModel& m) { m.records[1].dateTime.date = Date(31 | 15 << 5 | 127 << 9); }),
         "record 2 has the date 31/15/127"},
        {"record dated 30 February 2004",
         changed(V1_0, [](BookFileModel& m) { m.records[0].dateTime.date = Date(30 | 2 << 5 | 4 << 9); }),
         "record 1 has the date 30/2/4"},
        {"record at 1048575:63:63",
         changed(V2_00, [](BookFileModel& m) { m.records[0].dateTime.time = Time(0xFFFFFFFF); }),
         "record 1 has the time 1048575:63:63"},
        {"record at 12:60:00", changed(V1_021, [](BookFileModel& m) { m.records[1].dateTime.time = Time(12 << 12 | 60 << 6); }),
         "record 2 has the time 12:60:0"},
        {"filter set starting on day 31 of month 0",
         changed(V1_002, [](BookFileModel& m) { m.filters[1].start.date = Date(31); }),
         "filter set \"Errors\" (its start) has the date 31/0/0"},
        {"filter set ending at 24:00:00",
         changed(V2_00, [](BookFileModel& m) { m.filters[0].end.time = Time(24 << 12); }),
         "filter set \"General\" (its end) has the time 24:0:0"},
        {"a view of 100,000 columns",
         changed(V1_04,
                 [](BookFileModel& m) {
                     auto& columns = m.viewLists[0][0].columns;
                     columns.clear();
                     // The values run from 0 to 23 and start over, so the 25th entry is the first
                     // repeat and the message names column 0.
                     for (uint32_t i = 0; i < 100000; ++i) columns.push_back(i % 24);
                 }),
         "view \"Default Records\" has column 0 more than once"},
        {"a sort key twice",
         changed(V2_00, [](BookFileModel& m) { m.viewLists[1][0].sortOrder = {10, 2, 10}; }),
         "view \"File Summary\" has sort key 10 more than once"},
        {"old view block with a column twice",
         changed(V1_0, [](BookFileModel& m) { m.oldColumns[1] = {2, 9, 2}; }),
         "the old view block has column 2 more than once"},
        {"string-table pair with the id 0",
         changed(V1_04, [](BookFileModel& m) { m.userAgents.push_back({0, "Zero"}); }), "the id 0"},
        {"string-table pair with the id 0 in a 2.00 file",
         changed(V2_00, [](BookFileModel& m) { m.domainNames.insert(m.domainNames.begin(), {0, "zero.example"}); }),
         "the id 0"},
    };
}

// What the checks must let through: records without a date (older programs
// kept lines whose date did not read), the null date of a filter set without
// a range, the last instant of the last year, and a view that sorts by a
// column it does not show.
TEST_F(DamagedFileTest, TheNullDateAndTheEdgesOfTheCalendarStillLoad) {
    for (double version : {V1_0, V1_02, V1_04, V2_00}) {
        SCOPED_TRACE(version);
        BookFileModel m = goodFile(version);
        m.records[0].dateTime = DateTime{};
        m.records[1].dateTime = at(31, 12, 2100, 23, 59, 59);
        // goodFile fills no view lists before 1.001, so there is no view to change in the oldest
        // version.
        if (version >= V1_001) m.viewLists[0][0].sortOrder = {7, 0};
        loadBytes(*book, writeBookFile(m));
        // Has to be an ASSERT: the next lines index the records.
        ASSERT_EQ(book->records.size(), 2u);
        EXPECT_TRUE(book->records[0]->dateTime.date.isNull());
        EXPECT_EQ(book->records[1]->dateTime, at(31, 12, 2100, 23, 59, 59));
    }
}

TEST_F(DamagedFileTest, EachDamageIsRefusedByNameAndChangesNothing) {
    // All rows share one book. If a row is wrongly accepted, the rows after it fail the comparison
    // as well, so the first failure is the one to look at.
    for (const Damage& damage : damagedFiles()) {
        SCOPED_TRACE(damage.what);
        expectRefused(damage.bytes, {damage.fragment});
    }
}

TEST_F(DamagedFileTest, OpeningADamagedFilePutsItsPathInTheMessage) {
    const ScratchFolder folder;
    const std::string whole = writeBookFile(goodFile(V1_04));
    const std::string path = folder.writeFile("cut.twx", whole.substr(0, whole.size() / 2));

    try {
        loadBook(*book, path);
        ADD_FAILURE() << "the file was accepted";
    } catch (const ArchiveError& e) {
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this asks whether the message begins with the path.
        EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
    try {
        // A file that cannot be opened is expected as a std::runtime_error, and its message must
        // still name the file.
        loadBook(*book, folder.file("missing.twx"));
        ADD_FAILURE() << "a missing file was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.twx"), std::string::npos) << e.what();
    }
    // One comparison covers both attempts, the cut file and the missing one.
    EXPECT_TRUE(stateOf(*book) == before);
}

}  // namespace
}  // namespace trawlex
