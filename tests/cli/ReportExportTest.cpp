// The desktop's File > Export Report makes its page with the engine's
// defaultReportPage: it must be, byte for byte, the page `trawlex-cli report`
// writes of the same database under the same filter set.
#include <gtest/gtest.h>

#include <memory>

#include "book/BookFile.h"
#include "book/RecordBook.h"
#include "cli/FixtureDatabase.h"
#include "output/ReportExport.h"

namespace trawlex::testing {
namespace {

class ReportExport : public FixtureDatabase {
protected:
    std::string batchPage(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"report", db, "-o", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
};

TEST_F(ReportExport, ThePageIsTheBatchReportOfTheDatabase) {
    RecordBook book;
    loadBook(book, db);
    const std::string page = defaultReportPage(book, "site.twx");
    const std::string batch = batchPage();
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(page, batch);
    // Every default panel is there, as a section or as a line saying why not.
    for (const PanelSpec* panel : defaultPanels()) {
        const bool section = page.find("<h2>" + panel->title + "</h2>") != std::string::npos;
        const bool leftOut = page.find("Left out: " + panel->title + ": ") != std::string::npos;
        EXPECT_TRUE(section != leftOut) << panel->title;
    }
}

TEST_F(ReportExport, AFilterSetIsTheBatchReportsFilterAndADrillDownIsSetAsideAndKept) {
    ASSERT_EQ(sandbox.run({"filter", "add", "No redirects", "--db", db, "--exclude-codes", "304"}).status, 0);
    RecordBook book;
    loadBook(book, db);
    ASSERT_GE(book.selectFilter("No redirects"), 0);
    book.filterRecords();
    // A drill-down on one address, as the desktop leaves it in force.
    auto drillDown = std::make_shared<Filter>(book.activeFilter());
    drillDown->all = false;
    drillDown->ipAddressFlag = true;
    drillDown->ipAddresses = {"10.0.0.2"};
    drillDown->prepare();
    book.temporaryFilter = drillDown;
    book.filterRecords();
    const std::size_t drilled = book.filteredRecords.size();

    const std::string page = defaultReportPage(book, "site.twx");
    EXPECT_EQ(page, batchPage({"--filter", "No redirects"}));
    EXPECT_NE(page.find("--filter &#39;No redirects&#39;"), std::string::npos) << "commands name the set";
    EXPECT_EQ(book.temporaryFilter, drillDown);
    EXPECT_EQ(book.filteredRecords.size(), drilled);
    // The book's own views are as they were: a panel's view is listed only
    // while it is made.
    for (const ViewPtr& view : book.viewsByType[static_cast<std::size_t>(ViewType::Summary)]) {
        EXPECT_NE(view->name, "--columns");
    }
}

}  // namespace
}  // namespace trawlex::testing
