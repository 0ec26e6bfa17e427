// What each kind of row shows in each column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StatusText.h"
#include "ingest/Referrer.h"
#include "settings/Options.h"
#include "views/TestRecords.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using C = ColumnId;
using testing::HitFields;
using testing::makeHit;

// Each test starts with currentBook null. The empty Description of a plain hit row depends on
// that, and the test that points currentBook at a local book leaves it to TearDown to clear the
// pointer.
class RowTextTest : public testing::ProcessStateTest {};

struct CellCase {
    ColumnId column;
    const char* text;
};

// A hit row must answer for each column, including those that belong to summary and total rows.
// Counts and averages it does not have show "0", while texts it does not have show as empty.
TEST_F(RowTextTest, HitRowShowsItsRecordsFields) {
    HitFields fields;
    fields.code = 404;
    fields.bytes = 1234567;
    fields.search = "cheap flights";
    const FullViewRecord row(std::make_shared<Record>(makeHit(fields)));

    // Fields not set above come from the HitFields defaults. The time at(5, 1, 2004, 13, 55, 36)
    // shows with a two-digit year in Date, but as 05/01/2004 without the time in Day. The last two
    // ids lie outside the table and must give empty text.
    const CellCase cells[] = {
        {C::Date, "05/01/04-13:55:36"},
        {C::IpAddress, "10.0.0.1"},
        {C::File, "/index.html"},
        {C::Referrer, "http://www.example.com/start"},
        {C::Code, "404"},
        {C::Bytes, "1,234,567"},
        {C::ReferrerDomain, "www.example.com"},
        {C::RequestType, "GET"},
        {C::UserAgent, "Mozilla/4.0"},
        {C::Hits, "0"},
        {C::Order, "0"},
        {C::MonthlyAvKBytes, "0"},
        {C::Description, ""},  // no record book, so no current view to compose over
        {C::TotalKBytes, "0"},
        {C::SearchString, "cheap flights"},
        // Not part of a visit: the entry columns show the hit's own values.
        {C::EntryPage, "/index.html"},
        {C::EntryReferrer, "http://www.example.com/start"},
        {C::EntryReferrerDomain, "www.example.com"},
        {C::EntryRequestType, "GET"},
        {C::EntrySearchString, "cheap flights"},
        {C::ExitPage, ""},
        {C::Day, "05/01/2004"},
        {C::Visits, "0"},
        // Derived from the address (a private one whatever the database says).
        {C::Country, "Private network"},
        {C::City, "Private network"},
        {static_cast<ColumnId>(ColumnCount), ""},
        {static_cast<ColumnId>(0xFFFFFFFF), ""},
    };
    for (const CellCase& cell : cells) {
        EXPECT_EQ(row.columnText(cell.column), cell.text) << "column " << static_cast<uint32_t>(cell.column);
    }
}

TEST_F(RowTextTest, DateFollowsTheDateFormatOption) {
    const FullViewRecord row(std::make_shared<Record>(makeHit({})));
    // The index is the value of the option: 0 is day, month, year; 1 is year, month, day; 2 is
    // month, day, year. For 5 January 2004 the three texts all differ.
    const char* expected[] = {"05/01/04-13:55:36", "04/01/05-13:55:36", "01/05/04-13:55:36"};
    for (int order = 0; order < 3; ++order) {
        // The option is read when the text is asked for, so one row shows all three formats in
        // turn.
        options().dateFormat = order;
        EXPECT_EQ(row.columnText(C::Date), expected[order]) << "date order " << order;
    }
}

// 418 has no status text of its own: it keeps its number in number mode and falls back to the
// common text in text mode.
TEST_F(RowTextTest, CodeShowsStatusTextWhileCodesAreShownAsText) {
    struct {
        int code;
        const char* number;
        const char* text;
    } const cases[] = {
        {200, "200", "OK"},
        {404, "404", "Not found"},
        {418, "418", "Unknown error code"},
    };
    for (const auto& c : cases) {
        HitFields fields;
        fields.code = c.code;
        const FullViewRecord row(std::make_shared<Record>(makeHit(fields)));
        showTextCodes = false;
        EXPECT_EQ(row.columnText(C::Code), c.number);
        showTextCodes = true;
        EXPECT_EQ(row.columnText(C::Code), c.text);
        // Checks that the column, codeText and statusText agree while texts are on.
        EXPECT_EQ(row.codeText(), statusText(static_cast<unsigned>(c.code)));
    }
}

// makeHit stores Record::NoId for an empty search instead of interning an empty string, so both
// columns have to turn that id into empty text.
TEST_F(RowTextTest, RecordWithoutSearchStringShowsEmptySearchColumns) {
    const FullViewRecord row(std::make_shared<Record>(makeHit({})));
    EXPECT_EQ(row.columnText(C::SearchString), "");
    EXPECT_EQ(row.columnText(C::EntrySearchString), "");
}

// Levels 0, 1 and 2 pick the domain, partial domain and full domain ids of the record. The entry
// column follows the same level, and here it reads the hit itself, which has no entry link.
TEST_F(RowTextTest, DomainColumnsFollowTheResolutionLevel) {
    const FullViewRecord row(std::make_shared<Record>(makeHit({})));
    const char* expected[] = {"www.example.com", "example.com", "Example Inc"};
    for (int level = 0; level < 3; ++level) {
        domainLevel = level;
        EXPECT_EQ(row.columnText(C::ReferrerDomain), expected[level]) << "level " << level;
        EXPECT_EQ(row.columnText(C::EntryReferrerDomain), expected[level]) << "level " << level;
    }
}

TEST_F(RowTextTest, EntryColumnsShowTheVisitsEntryRecord) {
    Record entry = makeHit({.file = "/home.html",
                            .referrer = "http://search.example.org/?q=trawl",
                            .requestType = "POST",
                            .domain = "search.example.org",
                            .search = "trawl"});
    Record exit = makeHit({.file = "/bye.html"});
    // The entry record is its own entry and alone knows the exit. The hit is linked only to the
    // entry, so its exit page is found in two steps: hit to entry, then entry to exit.
    entry.visitEntry = &entry;
    entry.visitExit = &exit;
    // This hit has no search string, so the empty SearchString beside "trawl" in EntrySearchString
    // shows that the two columns read different records.
    auto hit = std::make_shared<Record>(makeHit({.file = "/middle.html"}));
    hit->visitEntry = &entry;
    const FullViewRecord row(hit);

    const CellCase cells[] = {
        {C::File, "/middle.html"},
        {C::EntryPage, "/home.html"},
        {C::EntryReferrer, "http://search.example.org/?q=trawl"},
        {C::EntryReferrerDomain, "search.example.org"},
        {C::EntryRequestType, "POST"},
        {C::EntrySearchString, "trawl"},
        {C::SearchString, ""},
        {C::ExitPage, "/bye.html"},
    };
    for (const CellCase& cell : cells) {
        EXPECT_EQ(row.columnText(cell.column), cell.text) << "column " << static_cast<uint32_t>(cell.column);
    }
}

// The walk goes from the hit to middle to head, and only the record where it ends supplies the
// exit. The hit and middle both carry an exit link to "/stale.html", so taking the exit of an
// earlier record would be noticed.
TEST_F(RowTextTest, ExitPageFollowsEntryLinksToTheRecordThatEndsThem) {
    Record exit = makeHit({.file = "/exit.html"});
    Record staleExit = makeHit({.file = "/stale.html"});
    Record head = makeHit({.file = "/head.html"});
    Record middle = makeHit({.file = "/middle.html"});
    head.visitExit = &exit;
    middle.visitExit = &staleExit;
    middle.visitEntry = &head;

    struct {
        const char* name;
        Record* headEntry;  // the link that ends the walk
    } const endings[] = {{"null link", nullptr}, {"link to itself", &head}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // A null entry link and a link to itself both mark the start of a visit, so the same chain
        // is walked once with each ending.
        head.visitEntry = ending.headEntry;
        auto hit = std::make_shared<Record>(makeHit({.file = "/hit.html"}));
        hit->visitEntry = &middle;
        hit->visitExit = &staleExit;
        EXPECT_EQ(FullViewRecord(hit).exitPage(), "/exit.html");
    }

    // The walk now starts at a copy of middle and still ends at head, which has no exit. The
    // result is empty; it does not fall back to the stale exit that middle carries.
    head.visitExit = nullptr;
    EXPECT_EQ(FullViewRecord(std::make_shared<Record>(middle)).exitPage(), "");
}

// The row holds a copy of a at another address, so the walk visits the copy, then b, a, b and so
// on. It never returns to the record it started from, and a check for that alone would not end it.
TEST_F(RowTextTest, ExitPageWalkStopsOnLinksThatLoop) {
    Record exitA = makeHit({.file = "/a-exit"});
    Record exitB = makeHit({.file = "/b-exit"});
    Record a = makeHit({.file = "/a"});
    Record b = makeHit({.file = "/b"});
    a.visitEntry = &b;
    b.visitEntry = &a;
    a.visitExit = &exitA;
    b.visitExit = &exitB;
    const std::string shown = FullViewRecord(std::make_shared<Record>(a)).exitPage();
    // Where the walk gives up is left open, so either exit is accepted; what matters is that the
    // call returns.
    EXPECT_TRUE(shown == "/a-exit" || shown == "/b-exit") << shown;
}

// Real values are rounded to the nearest whole number before they are grouped: 999.5 shows as
// "1,000", but 999.49 as "999". The comma appears from four digits on, as 999 and 1000 hits show.
// The group's byte count is 999 + 1.
TEST_F(RowTextTest, CountsAndTotalsAreGroupedByThousands) {
    SummaryViewRecord group(makeHit({.bytes = 999}));
    group.setHits(1234567);
    group.setOrder(12345);
    group.addBytes(1);

    TotalSummaryViewRecord line;
    line.kbytes = 999.5;
    line.monthlyKBytes = 1234.4;
    line.dailyKBytes = 999.49;
    line.monthlyHits = 999;
    line.dailyHits = 1000;

    struct {
        const ViewRecord& row;
        ColumnId column;
        const char* text;
    } const cells[] = {
        {group, C::Hits, "1,234,567"},
        {group, C::Order, "12345"},  // a rank, not a count: no grouping
        {group, C::Bytes, "1,000"},
        {line, C::TotalKBytes, "1,000"},
        {line, C::MonthlyAvKBytes, "1,234"},
        {line, C::DailyAvKBytes, "999"},
        {line, C::MonthlyAvHits, "999"},
        {line, C::DailyAvHits, "1,000"},
    };
    for (const auto& cell : cells) {
        EXPECT_EQ(cell.row.columnText(cell.column), cell.text) << "column " << static_cast<uint32_t>(cell.column);
    }
}

// Twice 2147483647 is 4294967294, which still fits in 32 unsigned bits but would read as -2 if
// signed. The text, the integer and the real value must all treat it as unsigned.
TEST_F(RowTextTest, ByteCountAboveTwoGigabytesShowsUnsigned) {
    SummaryViewRecord group(makeHit({.bytes = 2147483647}));
    group.addBytes(2147483647u);
    EXPECT_EQ(group.columnText(C::Bytes), "4,294,967,294");
    EXPECT_EQ(group.columnInteger(C::Bytes), 4294967294LL);
    EXPECT_DOUBLE_EQ(group.columnValue(C::Bytes), 4294967294.0);
}

TEST_F(RowTextTest, AddBytesGoesToTheSharedRecordOrToTheGroupCopy) {
    auto hit = std::make_shared<Record>(makeHit({.bytes = 100}));
    FullViewRecord full(hit);
    full.addBytes(50);
    EXPECT_EQ(hit->bytes, 150) << "a hit row shares the book's record";

    // The copy is taken after the hit row has added its 50 bytes, so the group starts from 150 and
    // reaches 175. The book's record stays at 150.
    SummaryViewRecord group(hit);
    group.addBytes(25);
    EXPECT_EQ(group.bytes(), 175u);
    EXPECT_EQ(hit->bytes, 150) << "a summary row works on its own copy";
}

// Columns that hold no number, belong to another kind of row or lie outside the table give 0.
// columnInteger cuts off the fraction, so 10.75 gives 10, whereas columnText rounds.
TEST_F(RowTextTest, NumericValuesOfEachKindOfRow) {
    SummaryViewRecord group(makeHit({.code = 404, .bytes = 2048}));
    group.setHits(7);
    group.setOrder(3);
    TotalSummaryViewRecord line;
    line.monthlyHits = 31;
    line.dailyHits = 2;
    line.monthlyKBytes = 10.75;
    line.dailyKBytes = 0.5;
    line.kbytes = 99.99;

    struct {
        // The cases refer to the two rows and do not copy them; the reference also keeps the
        // derived class, so the right overrides are called.
        const ViewRecord& row;
        ColumnId column;
        long long integer;
        double value;
    } const cases[] = {
        {group, C::Code, 404, 404.0},
        {group, C::Bytes, 2048, 2048.0},
        {group, C::Hits, 7, 7.0},
        {group, C::Order, 3, 3.0},
        {group, C::File, 0, 0.0},
        {group, C::Date, 0, 0.0},
        {group, C::MonthlyAvKBytes, 0, 0.0},
        {line, C::MonthlyAvHits, 31, 31.0},
        {line, C::DailyAvHits, 2, 2.0},
        {line, C::MonthlyAvKBytes, 10, 10.75},  // truncated toward zero
        {line, C::DailyAvKBytes, 0, 0.5},
        {line, C::TotalKBytes, 99, 99.99},
        {line, C::Description, 0, 0.0},
        {line, static_cast<ColumnId>(30), 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.column));
        EXPECT_EQ(c.row.columnInteger(c.column), c.integer);
        EXPECT_DOUBLE_EQ(c.row.columnValue(c.column), c.value);
    }
}

// Hits, Order and Bytes are left out because they measure the group and do not name it. The text
// is appended to what the string already holds, so "> " stays in front.
TEST_F(RowTextTest, SummaryDescriptionIsItsGroupingTextsEachFollowedByASpace) {
    SummaryViewRecord group(makeHit({.file = "/a.html", .code = 200, .bytes = 5}));
    group.setHits(4);
    std::string text = "> ";
    group.composeDescription({C::Hits, C::Order, C::File, C::Bytes, C::Code}, text);
    EXPECT_EQ(text, "> /a.html 200 ");

    showTextCodes = true;
    // Needed because composeDescription appends; without it the first description would still be
    // there.
    text.clear();
    group.composeDescription({C::File, C::Code}, text);
    EXPECT_EQ(text, "/a.html OK ");
}

// A total line ignores the column list: it appends its category name once, with no space after it.
TEST_F(RowTextTest, TotalSummaryDescriptionIsItsCategoryName) {
    TotalSummaryViewRecord line;
    line.description = "Pages";
    std::string text = "x";
    line.composeDescription({C::Description, C::Hits, C::File}, text);
    EXPECT_EQ(text, "xPages");
}

TEST_F(RowTextTest, DescriptionColumnComposesOverTheCurrentViewsColumns) {
    RecordBook book;
    auto view = std::make_shared<ViewDetails>();
    view->columns = {C::Hits, C::Order, C::File, C::Code};
    // The book shares this definition, so the later change to view->columns reaches the rows
    // without setting currentView again.
    book.currentView = view;
    currentBook = &book;

    SummaryViewRecord group(makeHit({.file = "/a.html", .code = 404}));
    TotalSummaryViewRecord line;
    line.description = "Visits";
    EXPECT_EQ(group.columnText(C::Description), "/a.html 404 ");
    EXPECT_EQ(line.columnText(C::Description), "Visits");

    // A definition read from a file may name Description in any view; the
    // composition leaves it out instead of composing itself.
    view->columns = {C::Description, C::File};
    EXPECT_EQ(group.columnText(C::Description), "/a.html ");

    // Without a current view even the total line shows nothing, although its own text does not
    // depend on the columns.
    book.currentView = nullptr;
    EXPECT_EQ(line.columnText(C::Description), "");
}

// Formatted cell texts live in a ring of recent texts: each stays valid while
// the list asks for thousands more (many rows' worth), not for the whole run.
TEST_F(RowTextTest, CellTextsStayValidAfterLaterCells) {
    SummaryViewRecord first(makeHit({}));
    first.setHits(1000);
    // This has to stay a reference to the stored text. A copy would pass whatever happened to the
    // original.
    const std::string& kept = first.columnText(C::Hits);
    for (unsigned n = 0; n < 4000; ++n) {
        SummaryViewRecord other(makeHit({}));
        // The counts keep changing, so a slot that was reused too early would hold another number
        // by the end.
        other.setHits(n);
        (void)other.columnText(C::Hits);
    }
    EXPECT_EQ(kept, "1,000");
}

}  // namespace
}  // namespace trawlex
