// The virtual host and time served of the log layouts that have them: kept
// in the records, shown and grouped by views, and stored in version 2.10 only
// when some record holds one (otherwise the file stays 1.04 byte for byte).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "ingest/SearchEngines.h"
#include "settings/Options.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;
using testing::ScratchFolder;
using C = ColumnId;

const std::string VhostLog =
    R"(shop.example:443 10.0.0.1 - - [05/Jan/2024:10:00:00 +0000] "GET /a.html HTTP/1.1" 200 10 "-" "A")" "\n"
    R"(blog.example:80 10.0.0.2 - - [05/Jan/2024:10:00:05 +0000] "GET /b.html HTTP/1.1" 200 20 "-" "B")" "\n";
const std::string TimedLog =
    R"(10.0.0.3 - - [05/Jan/2024:10:01:00 +0000] "GET /a.html HTTP/1.1" 200 30 "-" "C" 0.250)" "\n"
    R"(10.0.0.4 - - [05/Jan/2024:10:02:00 +0000] "GET /a.html HTTP/1.1" 200 40 "-" "D" 0.050)" "\n"
    R"(10.0.0.4 - - [05/Jan/2024:10:03:00 +0000] "GET /c.html HTTP/1.1" 200 40 "-" "D" 1.5)" "\n";
const std::string PlainLog =
    R"(10.0.0.5 - - [05/Jan/2024:10:04:00 +0000] "GET /a.html HTTP/1.1" 200 50 "-" "E")" "\n";

std::vector<std::string> describe(const RecordBook& book) {
    std::vector<std::string> out;
    for (const auto& r : book.records) {
        out.push_back(r->fileName() + " " + r->ipAddress.str() + " [" + r->virtualHost.str() + "] " +
                      std::to_string(r->servedMicros));
    }
    return out;
}

class LayoutFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        setSearchEngines({});
    }
    void TearDown() override { resetProcessState(); }

    void read(RecordBook& book, const std::string& name, const std::string& log) {
        const ReadLogResult result = readLog(book, folder.writeFile(name, log), {}, {});
        ASSERT_TRUE(result.error.empty()) << result.error;
        finishRead(book);
    }

    ScratchFolder folder;
};

TEST_F(LayoutFieldsTest, RecordsKeepTheVirtualHostAndTimeServedAcrossSaveAndLoad) {
    const std::string path = folder.file("site.twx");
    std::vector<std::string> before;
    std::string firstSave;
    {
        RecordBook book;
        read(book, "vhost.log", VhostLog);
        read(book, "timed.log", TimedLog);
        before = describe(book);
        saveBook(book, path);
        firstSave = readWholeFile(path);
    }
    EXPECT_EQ(before, (std::vector<std::string>{"/a.html 10.0.0.1 [shop.example] -1", "/b.html 10.0.0.2 [blog.example] -1",
                                                "/a.html 10.0.0.3 [] 250000", "/a.html 10.0.0.4 [] 50000",
                                                "/c.html 10.0.0.4 [] 1500000"}));
    EXPECT_DOUBLE_EQ(leadingVersion(firstSave), 2.1);
    resetStringTables();
    RecordBook reopened;
    loadBook(reopened, path);
    EXPECT_EQ(describe(reopened), before);
    EXPECT_EQ(storedBytes(reopened), firstSave);
}

// Without them a book is 1.04, read with whichever layout; a view that
// names one of the new columns makes it 2.01, so that no 1.04 reader meets
// a column it does not know, while its records keep the 2.00 layout.
TEST_F(LayoutFieldsTest, ABookWithoutThemIsStill104) {
    RecordBook book;
    options().logLayout = "combined+trailing";
    read(book, "plain.log", PlainLog + R"(10.0.0.6 - - [05/Jan/2024:10:05:00 +0000] "GET / HTTP/1.1" 200 1 "-" "F" -)" "\n");
    EXPECT_DOUBLE_EQ(leadingVersion(storedBytes(book)), 1.04);
    book.selectView(ViewType::Summary, "File Summary");
    book.currentView->columns.push_back(C::VirtualHost);
    EXPECT_DOUBLE_EQ(leadingVersion(storedBytes(book)), 2.01);
}

// Records that hold a virtual host make the file 2.10 whether or not a view
// also names a column of the program's own.
TEST_F(LayoutFieldsTest, RecordsWithAVirtualHostWin2_10OverViewsNamingOwnColumns) {
    RecordBook book;
    read(book, "vhost.log", VhostLog);
    EXPECT_DOUBLE_EQ(leadingVersion(storedBytes(book)), 2.1);
    book.selectView(ViewType::Summary, "File Summary");
    book.currentView->columns.push_back(C::Day);
    const std::string path = folder.file("both.twx");
    saveBook(book, path);
    EXPECT_DOUBLE_EQ(leadingVersion(readWholeFile(path)), 2.1);
    resetStringTables();
    RecordBook reopened;
    loadBook(reopened, path);
    reopened.selectView(ViewType::Summary, "File Summary");
    EXPECT_EQ(reopened.currentView->columns.back(), C::Day);
}

// A cut 2.10 file is refused with the book as it was.
TEST_F(LayoutFieldsTest, ATruncatedFileOfTheNewVersionIsRefused) {
    RecordBook book;
    read(book, "vhost.log", VhostLog);
    const std::string bytes = storedBytes(book);
    const std::string path = folder.writeFile("cut.twx", bytes.substr(0, bytes.size() - 7));
    RecordBook other;
    read(other, "plain.log", PlainLog);
    EXPECT_ANY_THROW(loadBook(other, path));
    EXPECT_EQ(describe(other), (std::vector<std::string>{"/a.html 10.0.0.5 [] -1"}));
}

// Sites that log each host to its own file name the host by the file's name;
// a host the line names itself wins.
TEST_F(LayoutFieldsTest, TheFileNameCanNameTheHost) {
    options().virtualHostPatterns = "shop-*.log = shop.example;nothing here; blog-??.log=blog.example";
    RecordBook book;
    read(book, "shop-2024.log", PlainLog);
    read(book, "blog-01.log", VhostLog);
    read(book, "blog-001.log", TimedLog.substr(0, TimedLog.find('\n') + 1));
    EXPECT_EQ(describe(book), (std::vector<std::string>{"/a.html 10.0.0.1 [shop.example] -1",
                                                        "/b.html 10.0.0.2 [blog.example] -1",
                                                        "/a.html 10.0.0.3 [] 250000",
                                                        "/a.html 10.0.0.5 [shop.example] -1"}));
}

TEST_F(LayoutFieldsTest, SummariesGroupByHostAndShowAverageAndLargestTimeServed) {
    RecordBook book;
    read(book, "vhost.log", VhostLog);
    read(book, "timed.log", TimedLog);
    book.selectView(ViewType::Summary, "File Summary");
    book.currentView->columns = {C::File, C::Hits, C::TimeServed, C::MostTimeServed};
    book.currentView->sortOrder = {C::File};
    book.buildSummaryView(false);
    ASSERT_EQ(book.rows.size(), 3u);
    EXPECT_EQ(book.rows[0]->file(), "/a.html");
    EXPECT_EQ(book.rows[0]->columnText(C::TimeServed), "150.0") << "the two hits that logged a time";
    EXPECT_EQ(book.rows[0]->columnText(C::MostTimeServed), "250.0");
    EXPECT_EQ(book.rows[1]->columnText(C::TimeServed), "") << "/b.html logged none";
    EXPECT_EQ(book.rows[2]->columnText(C::MostTimeServed), "1500.0");

    book.currentView->columns = {C::VirtualHost, C::Hits};
    book.currentView->sortOrder = {C::VirtualHost};
    book.buildSummaryView(false);
    ASSERT_EQ(book.rows.size(), 3u);
    EXPECT_EQ(book.rows[0]->columnText(C::VirtualHost), "");
    EXPECT_EQ(book.rows[0]->hits(), 3u);
    EXPECT_EQ(book.rows[1]->columnText(C::VirtualHost), "blog.example");
    EXPECT_EQ(book.rows[2]->columnText(C::VirtualHost), "shop.example");
}

}  // namespace
}  // namespace trawlex
