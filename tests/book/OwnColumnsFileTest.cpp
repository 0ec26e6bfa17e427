// The version a database is written as when its views name the columns of
// this program's own (time columns, Visits, Visitors, shares): 2.01, and
// 1.04 byte for byte as long as none does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "support/BookFixture.h"
#include "support/OldFileWriter.h"

namespace trawlex {
namespace {

using testfiles::leadingVersion;
using testfiles::loadBytes;
using testfiles::storedBytes;
using testing::addHits;
using testing::BookTest;
using testing::Hit;
using C = ColumnId;

// The version is the first eight bytes of a stored book, so overwriting them leaves the rest of
// the file as it was written. The string is taken by value: the caller's bytes stay usable for the
// next version.
std::string withVersion(std::string bytes, double version) {
    std::memcpy(bytes.data(), &version, sizeof version);  // little-endian, as the file is
    return bytes;
}

class OwnColumnsFileTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/index.htm"},
                       {.when = "2024-03-02 11:00:00", .file = "/a.htm", .ip = "10.0.0.2"}});
    }
    // Copies the built-in summary view of the days into the book's own views. The pointer returned
    // is the view the book holds, so a change made through it, such as setting reverse, is in the
    // next stored bytes.
    ViewPtr keepDays() {
        const ViewPtr days = RecordBook::findView(book.builtInViews[1], "Days");
        return book.keepAsOwnView(ViewType::Summary, *days, "My Days");
    }
    RecordBook book;
};

TEST_F(OwnColumnsFileTest, ShowingABuiltInViewLeavesTheFileAs104ByteForByte) {
    const std::string before = storedBytes(book);
    EXPECT_EQ(leadingVersion(before), 1.04);
    book.selectView(ViewType::Summary, "Hours of the Day");
    book.columnClicked(C::Hits);
    EXPECT_EQ(storedBytes(book), before);
}

TEST_F(OwnColumnsFileTest, AnOwnViewNamingATimeColumnIsWrittenAs201AndReadBack) {
    const std::string classic = storedBytes(book);
    const ViewPtr mine = keepDays();
    mine->reverse = true;
    const std::string bytes = storedBytes(book);
    EXPECT_EQ(leadingVersion(bytes), 2.01);

    // The string tables are shared by the process. Emptied here, they make the reopened book take
    // its texts from the bytes and not from what the first book left behind.
    resetStringTables();
    RecordBook reopened;
    loadBytes(reopened, bytes);
    const ViewPtr found = RecordBook::findView(reopened.viewsByType[1], "My Days");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->columns, mine->columns);
    EXPECT_EQ(found->sortOrder, mine->sortOrder);
    EXPECT_TRUE(found->reverse);
    EXPECT_EQ(reopened.records.size(), 2u);
    EXPECT_EQ(storedBytes(reopened), bytes);

    // Without the view the file is the classic one again.
    reopened.viewsByType[1].pop_back();
    EXPECT_EQ(storedBytes(reopened), classic);
}

TEST_F(OwnColumnsFileTest, ASortKeyAloneOnAMeasureOfOurOwnAlsoNeeds201) {
    // The column joins the sort order and not the shown columns, so the version has to be chosen
    // from both lists of a view.
    book.viewsByType[1].front()->sortOrder.push_back(C::Visitors);
    EXPECT_EQ(leadingVersion(storedBytes(book)), 2.01);
}

TEST_F(OwnColumnsFileTest, AnOlderVersionNamingAColumnOfOurOwnIsRefusedAndChangesNothing) {
    keepDays();
    const std::string bytes = storedBytes(book);
    for (double version : {1.04, 2.0}) {
        SCOPED_TRACE(version);
        RecordBook other;
        // A hit of its own gives this book something to lose: a load that cleared or half filled
        // it before refusing would show in the checks below.
        addHits(other, {{.when = "2023-01-01 00:00:00", .file = "/kept.htm"}});
        try {
            loadBytes(other, withVersion(bytes, version));
            ADD_FAILURE() << "the file was accepted";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find("has column 24"), std::string::npos) << e.what();
        }
        ASSERT_EQ(other.records.size(), 1u);
        EXPECT_EQ(other.records.front()->fileName(), "/kept.htm");
    }
}

}  // namespace
}  // namespace trawlex
