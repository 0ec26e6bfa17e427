// End to end: `view add|delete` and `filter add|delete|select` change the
// definitions saved in a database file, with the rules and refusal texts of
// the view and filter dialogs; the engine reads them back as the desktop
// program does.
#include <gtest/gtest.h>

#include <algorithm>

#include "book/BookFile.h"
#include "book/RecordBook.h"
#include "cli/FixtureDatabase.h"

namespace trawlex::testing {
namespace {

// Changes the views and filter sets of a database through the command line, then checks the result
// from several sides: the file loaded directly with the engine, the listing of `views`, and the
// rows `show` prints. Each command works on what the one before it saved, so the steps within a
// test depend on their order. Successful changes must print nothing, while refused ones must give
// their reason and leave the file's bytes alone.
class ViewFilterCommands : public FixtureDatabase {
protected:
    // Takes the arguments by value because it appends the database option to its own copy; the
    // caller's list stays as it was.
    CliRun run(std::vector<std::string> args) {
        args.insert(args.end(), {"--db", db});
        return sandbox.run(args);
    }
    // A failed ASSERT here returns from this helper only. The failure is recorded, but the calling
    // test goes on with its next step.
    void succeed(const std::vector<std::string>& args) {
        const CliRun done = run(args);
        ASSERT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(done.out, "");
    }
};

// Searches the views of one type only, since each type has its own list, indexed by the enum's
// value. The result tests as false when that list has no view of the name.
ViewPtr viewNamed(const RecordBook& book, ViewType type, const std::string& name) {
    return RecordBook::findView(book.viewsByType[static_cast<std::size_t>(type)], name);
}

TEST_F(ViewFilterCommands, ASavedViewIsFoundAgainAndShown) {
    succeed({"view", "add", "Search Phrases", "--type", "summary", "--columns", "Search String,Bytes"});
    succeed({"view", "add", "Visitors", "--type", "record", "--columns", "IP Address,File", "--sort", "IP Address",
             "--reverse"});

    RecordBook book;
    // Loads the file with the engine, not the command line, so a mistake made alike in the
    // program's saving and listing would still show.
    loadBook(book, db);
    const ViewPtr phrases = viewNamed(book, ViewType::Summary, "Search Phrases");
    ASSERT_TRUE(phrases);
    using C = ColumnId;
    // Hits and Order added as Edit View adds them; a new summary sorts by hits first.
    EXPECT_EQ(phrases->columns, (std::vector<C>{C::SearchString, C::Bytes, C::Hits, C::Order}));
    // Hits goes to the front and the other columns follow in the order they are shown.
    EXPECT_EQ(phrases->sortOrder, (std::vector<C>{C::Hits, C::SearchString, C::Bytes, C::Order}));
    const ViewPtr visitors = viewNamed(book, ViewType::Record, "Visitors");
    ASSERT_TRUE(visitors);
    EXPECT_EQ(visitors->columns, (std::vector<C>{C::IpAddress, C::File}));
    // Only IP Address was given to --sort; the remaining column is added behind it. The record
    // view also gets no Hits or Order.
    EXPECT_EQ(visitors->sortOrder, (std::vector<C>{C::IpAddress, C::File}));
    EXPECT_TRUE(visitors->reverse);

    const std::vector<std::string> listed = lines(sandbox.run({"views", db}).out);
    const auto entry = std::find(listed.begin(), listed.end(), "  Search Phrases");
    // ASSERT, because the lines below dereference the iterator and the two entries after it.
    ASSERT_NE(entry, listed.end());
    EXPECT_EQ(*(entry + 1), "      columns: Search String, Bytes, Hits, Order");
    EXPECT_EQ(*(entry + 2), "      sort:    Hits, Search String, Bytes, Order");

    EXPECT_EQ(csv({"--view", "Search Phrases", "--search-engine-only"}),
              "Search String,Bytes,Hits,Order\ntrawlex!,0,1,1\nweb log tools,1000,1,1\n");
    EXPECT_EQ(csv({"--view", "Visitors", "--limit", "3"}),
              "IP Address,File\n10.0.0.3,/style.css\n10.0.0.3,/index.html\n10.0.0.2,/news.html\n");

    // The name is given in lower case on purpose: it must still find "Search Phrases".
    succeed({"view", "delete", "search phrases", "--type", "summary"});
    RecordBook reopened;
    loadBook(reopened, db);
    EXPECT_FALSE(viewNamed(reopened, ViewType::Summary, "Search Phrases"));
    // The three summary views the database had before this test remain.
    EXPECT_EQ(reopened.viewsByType[static_cast<std::size_t>(ViewType::Summary)].size(), 3u);
}

TEST_F(ViewFilterCommands, ASavedFilterSetIsKeptSelectedAndDeleted) {
    // The same day as start and end covers all of it: the end is stored as 23:59:59, as checked
    // below.
    succeed({"filter", "add", "Errors", "--include-codes", "404,500", "--from", "06/01/04", "--to", "06/01/04"});
    succeed({"filter", "add", "Everything"});
    {
        RecordBook book;
        loadBook(book, db);
        ASSERT_EQ(book.filterSets.size(), 3u);
        const Filter& errors = *book.filterSets[1];
        EXPECT_EQ(errors.name, "Errors");
        // Giving criteria clears both flags that a new set otherwise starts with, as the set
        // "Everything" below shows.
        EXPECT_FALSE(errors.all);
        EXPECT_FALSE(errors.excludeImages);
        EXPECT_TRUE(errors.includeCodes);
        EXPECT_EQ(errors.codes, (std::vector<uint32_t>{404, 500}));
        EXPECT_TRUE(errors.dateRange);
        EXPECT_EQ(errors.start.format(DateAll | TimeAll, 0), "06/01/2004-00:00:00");
        EXPECT_EQ(errors.end.format(DateAll | TimeAll, 0), "06/01/2004-23:59:59");
        // Without criteria a set starts as the dialog's New makes it.
        const Filter& everything = *book.filterSets[2];
        EXPECT_TRUE(everything.all);
        EXPECT_TRUE(everything.excludeImages);
        // Adding sets does not select them: the first one, General, is still current.
        EXPECT_EQ(book.currentFilter, 0);
    }
    succeed({"filter", "select", "Errors"});
    const std::vector<std::string> listed = lines(sandbox.run({"views", db}).out);
    // The filter sets are the last lines of the listing, and the asterisk marks the current one.
    EXPECT_EQ(std::vector<std::string>(listed.end() - 3, listed.end()),
              (std::vector<std::string>{"  General", "* Errors", "  Everything"}));
    EXPECT_EQ(csv({"--view", "File Summary"}), "File,Hits,Order,Bytes\n/index.html,1,1,0\n");

    // Deleting the current set makes the first current; one after it moves up.
    succeed({"filter", "select", "Everything"});
    // "Everything" moves from index 2 to 1, so the stored index of the current set has to move
    // with it, or it would point past the end.
    succeed({"filter", "delete", "Errors"});
    {
        RecordBook book;
        loadBook(book, db);
        ASSERT_EQ(book.filterSets.size(), 2u);
        EXPECT_EQ(book.filterSets[static_cast<std::size_t>(book.currentFilter)]->name, "Everything");
    }
    succeed({"filter", "delete", "Everything"});
    RecordBook book;
    loadBook(book, db);
    ASSERT_EQ(book.filterSets.size(), 1u);
    EXPECT_EQ(book.currentFilter, 0);
}

TEST_F(ViewFilterCommands, RefusalsSayWhyAndLeaveTheFileAsItWas) {
    // The table relies on this set, both for the name already in use and for the list "General,
    // Errors" in the refusals.
    succeed({"filter", "add", "Errors", "--include-codes", "404"});
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"view", "add", "", "--type", "summary", "--columns", "File"}, "You must provide a name for the view"},
        {{"view", "add", "Totals", "--type", "total", "--columns", "Hits"}, "There is only one Total Summary view"},
        {{"view", "add", "File Summary", "--type", "summary", "--columns", "File"},
         "The name File Summary has already been used"},
        {{"view", "add", "Dated", "--type", "summary", "--columns", "Date"},
         "--columns: a summary view cannot show 'Date'"},
        {{"view", "add", "Sorted", "--type", "summary", "--columns", "File", "--sort", "Code"},
         "--sort: 'Code' is not a column of the view 'Sorted'"},
        {{"view", "delete", "Total Summary", "--type", "total"}, "The Total Summary view cannot be deleted"},
        {{"view", "delete", "Entry Pages", "--type", "visits"},
         "The last named view cannot be deleted. There must always be at least one named view"},
        {{"view", "delete", "Nope", "--type", "summary"},
         db + ": no summary view named 'Nope'; views: File Summary, Domain Referrer Summary, Domain Summary by File"},
        {{"filter", "add", "Errors"}, "The name Errors has already been used"},
        {{"filter", "add", "Visitor", "--client-address", "10.0.0.1"},
         "--client-address cannot be kept in a saved filter set"},
        {{"filter", "add", "Bad", "--include-codes", "200", "--exclude-codes", "404"},
         "--include-codes and --exclude-codes cannot be given together"},
        {{"filter", "select", "Nope"}, db + ": no filter set named 'Nope'; filter sets: General, Errors"},
        {{"filter", "delete", "Nope"}, db + ": no filter set named 'Nope'; filter sets: General, Errors"},
    };
    // Read after "Errors" was added, so the comparison sees only what the refused commands do.
    const std::string before = sandbox.read("site.twx");
    for (const auto& c : cases) {
        const CliRun refused = run(c.args);
        EXPECT_EQ(refused.status, 1) << c.message;
        EXPECT_EQ(refused.out, "");
        // The reason has to fit on one line, without a usage text after it.
        EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    }
    EXPECT_EQ(sandbox.read("site.twx"), before);

    // Comes after the comparison because it does change the file. It leaves "Errors" as the only
    // set, which the next command must then refuse to delete.
    succeed({"filter", "delete", "General"});
    const CliRun last = run({"filter", "delete", "Errors"});
    EXPECT_EQ(last.status, 1);
    EXPECT_EQ(last.err, "trawlex-cli: Cannot delete the last filter. There must always be at least one filter\n");
}

TEST_F(ViewFilterCommands, AMissingOrForeignDatabaseIsNotWritten) {
    const std::string log = fixture("combined.log");
    // Calls the sandbox directly, since `run` would add the fixture's own database as a second
    // --db.
    const CliRun missing = sandbox.run({"filter", "add", "X", "--db", sandbox.path("none.twx")});
    EXPECT_EQ(missing.status, 2);
    // The failed command must not leave a new, empty database behind under the mistyped name.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("none.twx")));
    sandbox.write("text.log", "not a database\n");
    const CliRun foreign = sandbox.run({"view", "add", "X", "--type", "record", "--columns", "File", "--db",
                                        sandbox.path("text.log")});
    EXPECT_EQ(foreign.status, 2);
    // Status 2 alone would not show whether the text file had been overwritten before the refusal.
    EXPECT_EQ(sandbox.read("text.log"), "not a database\n");
}

}  // namespace
}  // namespace trawlex::testing
