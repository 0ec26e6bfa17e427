// End to end: `trawlex-cli views`, and filter sets chosen by name.
#include <gtest/gtest.h>

#include <memory>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// Checks how views and filter sets are listed, chosen by name and shown, on a database read from a
// sample log. SetUp makes that database with the read command before each test. Tests that need
// more than the defaults call addUserDefinitions or addSearchView, which load the saved book,
// append to it and write it back, so the next command meets the additions through the file. The
// expected figures rest on the seven hits that log gives.
class ViewsCommand : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal and googletest then skips the test body, so no test goes on
    // with a database that was not written.
    void SetUp() override {
        const CliRun read = sandbox.run({"read", fixture("combined.log"), "--db", db});
        ASSERT_EQ(read.status, 0) << read.err;
    }
    void TearDown() override { resetProcessState(); }

    // Adds what a desktop user might have made: a filter set of 404 hits, made
    // current, and a reversed summary view by code.
    void addUserDefinitions() {
        RecordBook book;
        // Loading first keeps the default views and the General set, since saveBook writes this
        // same book back with the new items appended.
        loadBook(book, db);
        auto errors = std::make_shared<Filter>();
        errors->name = "Not found";
        errors->all = false;
        errors->includeCodes = true;
        errors->codes = {404};
        book.filterSets.push_back(errors);
        // Positions count from zero: a new database has General alone at 0, so the set just
        // appended is at 1.
        book.currentFilter = 1;
        auto codes = std::make_shared<ViewDetails>();
        codes->name = "Codes";
        codes->columns = {ColumnId::Code, ColumnId::Hits, ColumnId::Order};
        codes->sortOrder = {ColumnId::Hits, ColumnId::Order, ColumnId::Code};
        codes->reverse = true;
        book.viewsByType[static_cast<int>(ViewType::Summary)].push_back(codes);
        saveBook(book, db);
    }

    // Adds a summary view of the search strings, which no default view shows.
    void addSearchView() {
        RecordBook book;
        loadBook(book, db);
        auto searches = std::make_shared<ViewDetails>();
        searches->name = "Searches";
        searches->columns = {ColumnId::SearchString, ColumnId::Hits, ColumnId::Order};
        // With Order first the most frequent string leads, and strings of equal rank follow by
        // their text, which fixes the row order the CSV checks expect.
        searches->sortOrder = {ColumnId::Order, ColumnId::SearchString, ColumnId::Hits};
        book.viewsByType[static_cast<int>(ViewType::Summary)].push_back(searches);
        saveBook(book, db);
    }

    CliSandbox sandbox;
    // Members are initialised in the order they are declared, so sandbox has to stay above db,
    // whose path is asked from it.
    const std::string db = sandbox.path("site.twx");
};

TEST_F(ViewsCommand, ListsTheDefaultViewsOfANewDatabase) {
    const CliRun run = sandbox.run({"views", db});
    EXPECT_EQ(run.status, 0);
    // Compares the whole listing, so a change to a default view, its place or the spacing has to
    // be made here too. The star marks the current item. The sort line is a list separate from the
    // columns line: File Summary shows File first but sorts by Order first.
    EXPECT_EQ(run.out,
              "Record views\n"
              "  Default Records\n"
              "      columns: Date, File, Referrer, Code, Bytes\n"
              "      sort:    Date, File, Referrer, Code, Bytes\n"
              "\n"
              "Summary views\n"
              "  File Summary\n"
              "      columns: File, Hits, Order, Bytes\n"
              "      sort:    Order, File, Hits, Bytes\n"
              "  Domain Referrer Summary\n"
              "      columns: Referrer Domain, Hits, Order, Bytes\n"
              "      sort:    Order, Referrer Domain, Hits, Bytes\n"
              "  Domain Summary by File\n"
              "      columns: File, Referrer Domain, Hits, Order, Bytes\n"
              "      sort:    Order, File, Referrer Domain, Hits, Bytes\n"
              "  Days (built in)\n"
              "      columns: Day, Hits, Visits, Visitors, Total KBytes, Order\n"
              "      sort:    Day, Hits, Visits, Visitors, Total KBytes, Order\n"
              "  Hours of the Day (built in)\n"
              "      columns: Hour, Hits, % Hits, Visits, Visitors, Total KBytes, Order\n"
              "      sort:    Hour, Hits, % Hits, Visits, Visitors, Total KBytes, Order\n"
              "  Weekdays (built in)\n"
              "      columns: Weekday, Hits, % Hits, Visits, Visitors, Order\n"
              "      sort:    Weekday, Hits, % Hits, Visits, Visitors, Order\n"
              "  Months (built in)\n"
              "      columns: Month, Hits, Visits, Visitors, Total KBytes, Order\n"
              "      sort:    Month, Hits, Visits, Visitors, Total KBytes, Order\n"
              "  Browsers (built in)\n"
              "      columns: Browser, Hits, Order, Bytes\n"
              "      sort:    Order, Browser, Hits, Bytes\n"
              "  Operating Systems (built in)\n"
              "      columns: Operating System, Hits, Order, Bytes\n"
              "      sort:    Order, Operating System, Hits, Bytes\n"
              "  Devices (built in)\n"
              "      columns: Device, Hits, Order, Bytes\n"
              "      sort:    Order, Device, Hits, Bytes\n"
              "  Crawlers (built in)\n"
              "      columns: User Agent, Agent Class, Hits, Order, Bytes\n"
              "      sort:    Order, User Agent, Agent Class, Hits, Bytes\n"
              "  Countries (built in)\n"
              "      columns: Country, Hits, Order, Bytes\n"
              "      sort:    Order, Country, Hits, Bytes\n"
              "\n"
              "Visits views\n"
              "  Entry Pages\n"
              "      columns: Entry Page, Hits, Order\n"
              "      sort:    Order, Entry Page, Hits\n"
              "\n"
              "Total Summary views\n"
              "* Total Summary\n"
              "      columns: Description, Hits, Total KBytes, Monthly Av Hits, Monthly Av KBytes, Daily Av Hits, "
              "Daily Av KBytes\n"
              "      sort:    Description, Hits, Total KBytes, Monthly Av Hits, Monthly Av KBytes, Daily Av Hits, "
              "Daily Av KBytes\n"
              "\n"
              "Filter sets\n"
              "* General\n");
}

TEST_F(ViewsCommand, MarksTheCurrentFilterSetAndReversedSorts) {
    addUserDefinitions();
    const std::vector<std::string> out = lines(sandbox.run({"views", db}).out);
    // The filter sets end the listing, so the last three lines are their heading and the two sets.
    // The star has moved from General to the set at currentFilter.
    const std::vector<std::string> filters(out.end() - 3, out.end());
    EXPECT_EQ(filters, (std::vector<std::string>{"Filter sets", "  General", "* Not found"}));
    const auto codes = std::find(out.begin(), out.end(), "  Codes");
    ASSERT_NE(codes, out.end());
    EXPECT_EQ(*(codes + 1), "      columns: Code, Hits, Order");
    EXPECT_EQ(*(codes + 2), "      sort:    Hits, Order, Code (reversed)");
}

TEST_F(ViewsCommand, ShowUsesTheCurrentFilterSetUnlessAnotherIsNamed) {
    addUserDefinitions();
    const CliRun current = sandbox.run({"show", db, "--view", "File Summary", "--format", "csv"});
    // Without --filter the current set, Not found, applies, and the log has one 404 hit, for
    // /index.html with no bytes.
    EXPECT_EQ(current.out, "File,Hits,Order,Bytes\n/index.html,1,1,0\n");
    const CliRun general =
        sandbox.run({"show", db, "--view", "File Summary", "--format", "csv", "--filter", "General"});
    // The heading and four files, against one file above, so naming General overrides the current
    // set.
    EXPECT_EQ(lines(general.out).size(), 5u);
    // An unknown name is an error, with no fall back to the current set, and the message lists the
    // names that exist.
    const CliRun unknown = sandbox.run({"show", db, "--filter", "Errors"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "trawlex-cli: " + db + ": no filter set named 'Errors'; filter sets: General, Not found\n");
}

TEST_F(ViewsCommand, AUserViewIsShownWithItsOwnOrder) {
    addUserDefinitions();
    // Reversed by hits: the rarest codes first; 200 has five hits.
    const CliRun run = sandbox.run({"show", db, "--view", "Codes", "--filter", "General", "--format", "csv"});
    const std::vector<std::string> rows = lines(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.err;
    EXPECT_EQ(rows[0], "Code,Hits,Order");
    // The last row still has Order 1: the rank goes by hits, highest first, while reverse only
    // turns the rows around.
    EXPECT_EQ(rows[3], "200,5,1");
}

TEST_F(ViewsCommand, SearchStringsAreDecodedWithTheGivenEngineFile) {
    // The engine file decides which hits yield a search string; the others share the row with the
    // empty text. Leaving out the google line moves its hit there, so 5 becomes 6. Decoding turns
    // both + and %20 into a space.
    const struct {
        const char* engines;
        std::string csv;
    } cases[] = {
        // "q=web+log%20tools" from google, "p=trawlex%21" from yahoo.
        {"# two engines\ngoogle.com q=\nsearch.yahoo.com p=\n",
         "Search String,Hits,Order\n"
         ",5,1\n"
         "trawlex!,1,2\n"
         "web log tools,1,2\n"},
        {"search.yahoo.com p=\n",
         "Search String,Hits,Order\n"
         ",6,1\n"
         "trawlex!,1,2\n"},
    };
    // SetUp has already read this log into the same database, and each round reads it again. The
    // expected hits add up to seven both times, 5 + 1 + 1 and 6 + 1, so a new read must not add to
    // the earlier one.
    for (const auto& c : cases) {
        sandbox.write("engines.txt", c.engines);
        const CliRun read = sandbox.run(
            {"read", fixture("combined.log"), "--db", db, "--search-engines", sandbox.path("engines.txt")});
        ASSERT_EQ(read.status, 0) << read.err;
        addSearchView();
        EXPECT_EQ(sandbox.run({"show", db, "--view", "Searches", "--format", "csv"}).out, c.csv) << c.engines;
    }
}

}  // namespace
}  // namespace trawlex::testing
