// One log, one set of visits: reading it, saving and reopening it, reading
// it in two parts, deleting hits that are no pages, and refreshing all give
// the visits a load of the saved file works out. The log is one whose lines
// are not in the order the database keeps: hits of one second whose file
// names are in another order, and hits written a few seconds out of order, as
// servers that log a request when it ends do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "ingest/ReadLogDates.h"
#include "support/BookFixture.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using testing::BookTest;
using testing::columnTexts;

std::string hit(const std::string& address, const std::string& when, const std::string& file) {
    return address + " - - [" + when + " +0000] \"GET " + file + " HTTP/1.1\" 200 100 \"-\" \"Agent\"\n";
}

// Up to the last hit of 11:40:00.
const std::string FirstPart =
    hit("10.0.0.1", "05/Jan/2004:10:00:00", "/index.html") +  // same second as "/", which sorts first
    hit("10.0.0.1", "05/Jan/2004:10:00:00", "/") +
    hit("10.0.0.3", "05/Jan/2004:10:00:01", "/logo.gif") +
    hit("10.0.0.3", "05/Jan/2004:10:05:00", "/index.html") +
    hit("10.0.0.1", "05/Jan/2004:10:10:00", "/docs/") +
    hit("10.0.0.2", "05/Jan/2004:10:20:05", "/b.html") +  // written before a hit 3 s earlier
    hit("10.0.0.2", "05/Jan/2004:10:20:02", "/a.html") +
    hit("10.0.0.2", "05/Jan/2004:10:20:03", "/pic.png") +
    hit("10.0.0.2", "05/Jan/2004:10:30:00", "/c.html") +
    hit("10.0.0.3", "05/Jan/2004:11:00:00", "/i.png") +
    hit("10.0.0.3", "05/Jan/2004:11:40:00", "/index.html");

// What an append reads after it: one visit carried on, two hits out of order.
const std::string SecondPart =
    hit("10.0.0.3", "05/Jan/2004:11:50:00", "/about.html") +
    hit("10.0.0.2", "05/Jan/2004:12:00:09", "/x.html") +
    hit("10.0.0.2", "05/Jan/2004:12:00:03", "/y.html") +
    hit("10.0.0.2", "05/Jan/2004:12:00:04", "/y.gif");

// Each record, in the order held, with the entry and exit page of its visit.
std::vector<std::string> visitsOf(const RecordBook& book) {
    std::vector<std::string> out;
    for (const RecordPtr& r : book.records) {
        std::string line = r->ipAddress.str() + " " + r->dateTime.time.format(TimeAll) + " " + r->fileName();
        if (r->visitEntry) {
            const Record* entry = r->visitEntry;
            line += " entry " + entry->fileName() + " exit " + (entry->visitExit ? entry->visitExit->fileName() : "?");
        }
        out.push_back(line);
    }
    return out;
}

struct Shown {
    std::vector<std::string> visits;
    std::vector<std::string> entryPages;  // "page hits" of the Entry Pages view
    std::string totalVisits;
};

Shown shown(RecordBook& book) {
    Shown s;
    s.visits = visitsOf(book);
    book.selectView(ViewType::Visits, "Entry Pages");
    const auto pages = columnTexts(book, ColumnId::EntryPage);
    const auto hits = columnTexts(book, ColumnId::Hits);
    for (std::size_t i = 0; i < pages.size(); ++i) s.entryPages.push_back(pages[i] + " " + hits[i]);
    book.selectView(ViewType::TotalSummary, "Total Summary");
    for (const RowPtr& row : book.rows) {
        if (row->columnText(ColumnId::Description) == "Visits") s.totalVisits = row->columnText(ColumnId::Hits);
    }
    return s;
}

bool operator==(const Shown& a, const Shown& b) {
    return a.visits == b.visits && a.entryPages == b.entryPages && a.totalVisits == b.totalVisits;
}

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "visits " << s.totalVisits << "; entry pages:";
    for (const std::string& p : s.entryPages) *os << " [" << p << "]";
    for (const std::string& v : s.visits) *os << "\n  " << v;
}

class SameVisitsTest : public BookTest {
protected:
    void read(RecordBook& book, const std::string& name, const std::string& log, DateTime start = {}) {
        readLog(book, folder.writeFile(name, log), start, DateTime{});
        finishRead(book);
    }
    Shown readWhole() {
        RecordBook book;
        read(book, "whole.log", FirstPart + SecondPart);
        return shown(book);
    }
    std::string savedFirstPart() {
        RecordBook book;
        read(book, "first.log", FirstPart);
        const std::string path = folder.file("first.twx");
        saveBook(book, path);
        return path;
    }
    // The append as Read Log makes it: from one second after the last hit held.
    void appendSecondPart(RecordBook& book) {
        read(book, "second.log", SecondPart, oneSecondAfter(book.records.back()->dateTime));
    }

    testing::ScratchFolder folder;
};

TEST_F(SameVisitsTest, AReadGroupsHitsInTheOrderTheDatabaseKeeps) {
    const Shown whole = readWhole();
    // "/" goes before "/index.html" in the same second; the hit of 10:20:02
    // before the one of 10:20:05 written ahead of it; /x.html of 12:00:09
    // ends the visit that /y.html of 12:00:03 enters.
    EXPECT_EQ(whole.entryPages, (std::vector<std::string>{"/index.html 2", "/ 1", "/a.html 1", "/y.html 1"}));
    EXPECT_EQ(whole.totalVisits, "5");
    EXPECT_EQ(whole.visits[0], "10.0.0.1 10:00:00 / entry / exit /docs/");
    EXPECT_EQ(whole.visits[1], "10.0.0.1 10:00:00 /index.html entry / exit /docs/");
}

TEST_F(SameVisitsTest, SavingAndReopeningKeepsTheVisits) {
    RecordBook book;
    read(book, "whole.log", FirstPart + SecondPart);
    const Shown before = shown(book);
    const std::string path = folder.file("whole.twx");
    saveBook(book, path);

    RecordBook reopened;
    loadBook(reopened, path);
    EXPECT_EQ(shown(reopened), before);
}

TEST_F(SameVisitsTest, AnAppendGivesTheVisitsOfOneRead) {
    const Shown whole = readWhole();
    {
        RecordBook inMemory;  // read, then appended to without saving
        read(inMemory, "first.log", FirstPart);
        appendSecondPart(inMemory);
        EXPECT_EQ(shown(inMemory), whole);
    }
    const std::string saved = savedFirstPart();
    for (AfterLoad after : {AfterLoad::Analyse, AfterLoad::ReadFollows}) {
        RecordBook reopened;
        loadBook(reopened, saved, after);
        appendSecondPart(reopened);
        EXPECT_EQ(shown(reopened), whole);
    }
}

// The lines of a log but those naming one of the files.
std::string withoutFiles(const std::string& log, const std::vector<std::string>& files) {
    std::string kept;
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find('\n', at) + 1;
        const std::string line = log.substr(at, end - at);
        bool named = false;
        for (const std::string& file : files) named = named || line.find(" " + file + " ") != std::string::npos;
        if (!named) kept += line;
        at = end;
    }
    return kept;
}

TEST_F(SameVisitsTest, DeletingHitsThatAreNoPagesLeavesTheVisitsOfAReadWithoutThem) {
    const std::vector<std::string> deleted = {"/logo.gif", "/pic.png", "/i.png"};
    RecordBook book;
    read(book, "whole.log", FirstPart + SecondPart);
    std::vector<RecordPtr> chosen;
    for (const RecordPtr& r : book.records) {
        if (std::find(deleted.begin(), deleted.end(), r->fileName()) != deleted.end()) chosen.push_back(r);
    }
    ASSERT_EQ(chosen.size(), 3u);
    book.deleteRecords(chosen);
    // Views are built for the book made last (currentBook): this one, until
    // the next is made.
    const Shown afterDeleting = shown(book);

    RecordBook readWithout;
    read(readWithout, "without.log", withoutFiles(FirstPart + SecondPart, deleted));
    EXPECT_EQ(afterDeleting, shown(readWithout));
}

TEST_F(SameVisitsTest, RefreshingKeepsTheVisitsOfTheRead) {
    RecordBook book;
    read(book, "whole.log", FirstPart + SecondPart);
    const Shown before = shown(book);
    book.refreshDatabase();
    EXPECT_EQ(shown(book), before);
}

// Of hits equal in date, time and file, the one read first stays first,
// whether the log is read at once, in two parts or reopened.
TEST_F(SameVisitsTest, HitsEqualInDateTimeAndFileKeepTheOrderRead) {
    auto referred = [](const std::string& address, const std::string& when, const std::string& referrer) {
        return address + " - - [" + when + " +0000] \"GET /p.html HTTP/1.1\" 200 1 \"" + referrer + "\" \"A\"\n";
    };
    std::string log;
    // Enough hits of one second, mixed with others in no order, for the sort
    // to set some aside and merge them back.
    for (int i = 0; i < 60; ++i) {
        const int second = (i * 37) % 50;
        log += referred("10.0.1." + std::to_string(i % 7), "05/Jan/2004:10:00:" + std::string(second < 10 ? "0" : "") +
                                                               std::to_string(second),
                        "http://r" + std::to_string(i) + ".example/");
    }
    RecordBook book;
    read(book, "equal.log", log);
    std::vector<std::string> referrers;
    for (const RecordPtr& r : book.records) referrers.push_back(r->dateTime.time.format(TimeAll) + r->referrer.str());
    for (std::size_t i = 1; i < book.records.size(); ++i) {
        const Record& a = *book.records[i - 1];
        const Record& b = *book.records[i];
        if (a.dateTime != b.dateTime) continue;
        const int ra = std::stoi(a.referrer.str().substr(8));
        const int rb = std::stoi(b.referrer.str().substr(8));
        EXPECT_LT(ra, rb) << "hits of " << a.dateTime.time.format(TimeAll) << " out of the order read";
    }
    book.selectView(ViewType::Visits, "Entry Pages");
    const std::string path = folder.file("equal.twx");
    saveBook(book, path);
    RecordBook reopened;
    loadBook(reopened, path);
    std::vector<std::string> reopenedReferrers;
    for (const RecordPtr& r : reopened.records) {
        reopenedReferrers.push_back(r->dateTime.time.format(TimeAll) + r->referrer.str());
    }
    EXPECT_EQ(reopenedReferrers, referrers);
}

}  // namespace
}  // namespace trawlex
