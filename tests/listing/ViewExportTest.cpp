// File > Export View: the shown rows in the batch command's forms, written
// whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "listing/BookRows.h"
#include "listing/ListRows.h"
#include "listing/RowFinder.h"
#include "listing/ViewExport.h"
#include "support/BookFixture.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using testing::addHits;

// Compares what exportView() writes from the list rows with what writeRows() gives straight from
// the book, and checks what is left on disk when an export stops or fails. SetUp() adds the hits,
// selects the view and only then rebuilds the rows, since they are filled from the book's current
// view. Each test exports into its own scratch folder, so the files found there are the export's
// or the test's own.
class ViewExportTest : public testing::BookTest {
protected:
    void SetUp() override {
        testing::BookTest::SetUp();
        // Two rows come of the three hits: /a.htm with 1000 + 4000 = 5000 bytes and the 404 with
        // 2000, in all 7000. The second name holds a comma and quotes, which CSV has to quote.
        addHits(book, {{.file = "/a.htm", .bytes = 1000},
                       {.file = "/b,\"q\".htm", .code = 404, .bytes = 2000},
                       {.file = "/a.htm", .bytes = 4000}});
        book.selectView(ViewType::Summary, "File Summary");
        rows.rebuild(book);
    }
    std::string batchForm(OutputFormat format) {
        std::ostringstream out;
        writeRows(out, BookRows(book, book.rows.size()), format, true);
        return out.str();
    }
    RecordBook book;
    ListRows rows;
    testing::ScratchFolder folder;
};

TEST_F(ViewExportTest, EachFormIsWhatTheBatchCommandWritesForTheView) {
    const std::pair<const char*, OutputFormat> forms[] = {{"v.csv", OutputFormat::Csv},
                                                          {"v.tsv", OutputFormat::Tsv},
                                                          {"v.json", OutputFormat::Json},
                                                          {"v.jsonl", OutputFormat::JsonLines}};
    for (auto [name, format] : forms) {
        // Starts as a format that no case expects, so a call that returned true without setting it
        // would fail the next check.
        OutputFormat byName = OutputFormat::Table;
        ASSERT_TRUE(formatOfFileName(folder.file(name), byName));
        EXPECT_EQ(byName, format);
        exportView(rows, format, folder.file(name));
        EXPECT_EQ(readWholeFile(folder.file(name)), batchForm(format)) << name;
    }
    OutputFormat unused;
    EXPECT_FALSE(formatOfFileName("v.html", unused));
    EXPECT_TRUE(formatOfFileName("V.CSV", unused));
}

TEST_F(ViewExportTest, ANarrowedListExportsOnlyItsRowsAndTheirTotals) {
    RowFinder finder;
    // The upper-case text still finds /a.htm: the search ignores case.
    finder.start(rows, "A.HTM");
    finder.runToEnd();
    rows.showOnly(finder.takeMatches());
    exportView(rows, OutputFormat::Csv, folder.file("a.csv"));
    const std::string csv = readWholeFile(folder.file("a.csv"));
    EXPECT_NE(csv.find("/a.htm"), std::string::npos);
    // Quoting doubles the quotes but leaves the comma after /b, so this text would show up if the
    // row were there.
    EXPECT_EQ(csv.find("/b,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",5000"), std::string::npos) << csv;
    // 7000 would be the total with the hidden row's 2000 bytes still counted in.
    EXPECT_EQ(csv.find(",7000"), std::string::npos) << csv;
}

TEST_F(ViewExportTest, AStopPartWayLeavesTheFileThatWasThereAndNoOther) {
    const std::string path = folder.writeFile("v.csv", "old");
    // The callback lets row 0 through and refuses row 1, so the stop comes after the export has
    // begun.
    EXPECT_THROW(exportView(rows, OutputFormat::Csv, path, [](std::size_t row) { return row < 1; }), ExportStopped);
    EXPECT_EQ(readWholeFile(path), "old");
    // One entry in the folder is v.csv itself; a leftover partial file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST_F(ViewExportTest, AFolderThatCannotBeWrittenIsRefusedWithItsReason) {
    const std::string path = folder.file("missing/v.csv");
    try {
        exportView(rows, OutputFormat::Csv, path);
        FAIL() << "no error";
    } catch (const ExportStopped&) {
        // Caught ahead of the general handler, so that a stop cannot pass for a write error.
        FAIL() << "not a stop";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path / "missing"));
}

}  // namespace
}  // namespace trawlex
