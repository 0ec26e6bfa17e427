// End to end: the questions a site owner asks, each answered by one `show`
// with a view and filter criteria of its own, on the combined fixture log:
//
//   10.0.0.1 05/01 23:50 /index.html 200 1000 from a Google search "web log tools"
//   10.0.0.1 05/01 23:50 /logo.gif   200  500
//   10.0.0.1 06/01 00:10 /news.html  200 2000
//   10.0.0.2 05/01 23:55 /news.html  200 2000 "Bot/1.0", no referrer
//   10.0.0.2 06/01 01:00 /index.html 304    0 "Bot/1.0", from a Yahoo search "trawlex!"
//   10.0.0.3 06/01 08:00 /index.html 404    -
//   10.0.0.3 06/01 08:00 /style.css  200  300
#include <gtest/gtest.h>

#include "cli/FixtureDatabase.h"

namespace trawlex::testing {
namespace {

// Puts one `show` command after another to a database of the seven hits listed above and compares
// the CSV it prints, in full or by its number of rows, with the expected answer. Tables of
// arguments and results drive most of the tests, and each entry is one run of the program. Where a
// test works with a saved filter set, it first stores the set with `filter add` and then names it
// in `show`, so those steps must keep their order. Refused commands are checked by exit status and
// error text, and in the last test also by the unchanged bytes of the database.
class SiteQuestions : public FixtureDatabase {};

// Order ranks rows by their hits, and rows with equal hits share a rank: 200 has five hits and
// rank 1, while 304 and 404 have one hit each and both get rank 2. Bytes are summed over the hits
// of a row, and a size logged as "-" adds nothing, so /index.html has 1000 + 0 + 0 = 1000.
TEST_F(SiteQuestions, EachIsAnsweredByOneCommand) {
    const struct {
        const char* question;
        std::vector<std::string> args;
        // The complete output, header and last newline included. With --totals a last row follows
        // whose name and Order are empty: 1 + 1 + 1 hits and 1000 + 500 + 2000 bytes give
        // ",3,,3500".
        std::string csv;
    } cases[] = {
        {"which pages give 404s",
         {"--type", "summary", "--columns", "File", "--include-codes", "404"},
         "File,Hits,Order\n/index.html,1,1\n"},
        {"top pages only, no images",
         {"--view", "File Summary", "--pages-only"},
         "File,Hits,Order,Bytes\n/index.html,3,1,1000\n/news.html,2,2,4000\n"},
        // A new summary view sorts by hits first.
        {"top referrers",
         {"--type", "summary", "--columns", "Referrer", "--limit", "2"},
         "Referrer,Hits,Order\nhttp://www.example.com/index.html,3,1\n-,1,2\n"},
        {"the search phrases people used",
         {"--type", "summary", "--columns", "Search String,Bytes", "--search-engine-only"},
         "Search String,Bytes,Hits,Order\ntrawlex!,0,1,1\nweb log tools,1000,1,1\n"},
        // Four visits: 10.0.0.1 from the home page to the news, 10.0.0.2
        // twice (65 minutes apart), 10.0.0.3 once.
        {"exit pages",
         {"--type", "visits", "--columns", "Exit Page"},
         "Exit Page,Hits,Order\n/index.html,2,1\n/news.html,2,1\n"},
        {"hits by status code",
         {"--type", "summary", "--columns", "Code"},
         "Code,Hits,Order\n200,5,1\n304,1,2\n404,1,2\n"},
        // Images count too: no filter set excludes them.
        {"the traffic of one day",
         {"--view", "File Summary", "--from", "05/01/04", "--to", "05/01/04", "--totals"},
         "File,Hits,Order,Bytes\n/index.html,1,1,1000\n/logo.gif,1,1,500\n/news.html,1,1,2000\n,3,,3500\n"},
        {"the hits of one client address",
         {"--type", "record", "--client-address", "10.0.0.2"},
         "Date,File,Referrer,Code,Bytes\n"
         "05/01/04-23:55:00,/news.html,-,200,2000\n"
         "06/01/04-01:00:00,/index.html,http://search.yahoo.com/search?p=trawlex%21,304,0\n"},
        {"what the crawlers fetched",
         {"--type", "summary", "--columns", "File", "--user-agent", "Bot/1.0"},
         "File,Hits,Order\n/index.html,1,1\n/news.html,1,1\n"},
        {"entry pages", {"--view", "Entry Pages"}, "Entry Page,Hits,Order\n/index.html,3,1\n/news.html,1,2\n"},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so that one wrong answer does not keep the remaining
        // questions from being asked.
        EXPECT_EQ(csv(c.args), c.csv) << c.question;
    }
}

TEST_F(SiteQuestions, CriteriaCompareExactlyAndCombine) {
    const std::vector<std::string> records{"--type", "record", "--limit", "0"};
    const struct {
        std::vector<std::string> criteria;
        std::size_t rows;
    } cases[] = {
        {{"--client-address", "10.0.0"}, 0},  // no prefix match
        {{"--include-files", "/INDEX.html"}, 0},  // case counts
        {{"--include-files", "/index.html"}, 3},
        {{"--include-files", "/index.html,/logo.gif"}, 4},
        {{"--include-files", "/index.html", "--include-files", "/logo.gif"}, 4},
        {{"--exclude-files", "/index.html"}, 4},
        {{"--exclude-codes", "200"}, 2},
        {{"--include-codes", "304, 404", "--client-address", "10.0.0.3"}, 1},
        {{"--files-only"}, 5},
        {{"--exclude-images"}, 6},
        {{"--search-engine-only"}, 2},
        {{"--include-domains", "www.example.com"}, 4},
        {{"--exclude-domains", "www.example.com"}, 3},
        {{"--referrer", "-"}, 1},
        {{"--request-type", "GET"}, 7},
        {{"--search-string", "web log tools"}, 1},
        // The visit of 10.0.0.1 entered at /index.html; hits outside visits are their own entry.
        {{"--entry-page", "/index.html"}, 4},
        {{"--exit-page", "/news.html"}, 3},
        {{"--entry-search-string", "trawlex!"}, 1},
        {{"--from", "06/01/04 01:00", "--to", "06/01/04-08:00"}, 2},
        {{"--from", "06/01/04 08:00:01"}, 1},
        {{"--to", "05/01/04"}, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--type", "record"};
        args.insert(args.end(), c.criteria.begin(), c.criteria.end());
        std::string named;
        for (const std::string& word : c.criteria) named += word + " ";
        // One line more than the hits, for the CSV header, which is printed even when no hit
        // matches: a case with 0 rows expects one line.
        EXPECT_EQ(lines(csv(args)).size(), c.rows + 1) << named;
    }
}

TEST_F(SiteQuestions, ACodeOfMoreThanThreeDigitsIsAUsageError) {
    // In "404,2000" the first value is a valid code, so this case shows that one bad value refuses
    // the whole list.
    for (const std::string codes : {"4040", "404,2000", "10000"}) {
        const CliRun run = show({"--type", "record", "--include-codes", codes});
        EXPECT_EQ(run.status, 1) << codes;
        EXPECT_NE(run.err.find("is not an HTTP status code"), std::string::npos) << codes << ": " << run.err;
    }
}

// /logo.gif was answered 200 too, so only the exclusion kept from the saved set can hold it back
// here. /style.css stays, because it is not an image.
TEST_F(SiteQuestions, ACriterionAddedToANamedSetKeepsItsExcludeImages) {
    // ASSERT, because the next command names this set and its result would mean nothing without
    // it.
    ASSERT_EQ(sandbox.run({"filter", "add", "NoImages", "--db", db, "--exclude-images"}).status, 0);
    EXPECT_EQ(csv({"--view", "File Summary", "--filter", "NoImages", "--include-codes", "200"}),
              "File,Hits,Order,Bytes\n/news.html,2,1,4000\n/index.html,1,2,1000\n/style.css,1,2,300\n");
}

TEST_F(SiteQuestions, CriteriaAddToANamedSetWhoseAllIsCleared) {
    // --pages-only is narrower than --exclude-images: of the five hits answered 200 it drops both
    // /logo.gif and /style.css, which leaves two of /news.html and one of /index.html.
    ASSERT_EQ(sandbox.run({"filter", "add", "Pages", "--db", db, "--pages-only"}).status, 0);
    // The set's own criterion stays, the given one is added: pages answered 200.
    EXPECT_EQ(csv({"--view", "File Summary", "--filter", "Pages", "--include-codes", "200"}),
              "File,Hits,Order,Bytes\n/news.html,2,1,4000\n/index.html,1,2,1000\n");
    // A criterion given replaces the set's own for that list: 200 instead of 404.
    ASSERT_EQ(sandbox.run({"filter", "add", "Errors", "--db", db, "--include-codes", "404"}).status, 0);
    // The set by itself, as the baseline for the two runs that follow.
    EXPECT_EQ(csv({"--type", "summary", "--columns", "Code", "--filter", "Errors"}), "Code,Hits,Order\n404,1,1\n");
    EXPECT_EQ(csv({"--type", "summary", "--columns", "Code", "--filter", "Errors", "--include-codes", "200"}),
              "Code,Hits,Order\n200,5,1\n");
    // An exclude list takes the place of the set's include list for the same field. If the set's
    // 404 were still in force, the row for 304 could not appear.
    EXPECT_EQ(csv({"--type", "summary", "--columns", "Code", "--filter", "Errors", "--exclude-codes", "200"}),
              "Code,Hits,Order\n304,1,1\n404,1,1\n");
    // General counts everything; once "All" is cleared its hidden image
    // exclusion does not come into force.
    EXPECT_EQ(csv({"--view", "File Summary", "--filter", "General", "--include-files", "/logo.gif"}),
              "File,Hits,Order,Bytes\n/logo.gif,1,1,500\n");
}

TEST_F(SiteQuestions, ViewsOfOnesOwnFollowTheEditViewRules) {
    // Hits and Order are added, and a new summary sorts by hits first.
    EXPECT_EQ(csv({"--type", "summary", "--columns", "Request Type"}), "Request Type,Hits,Order\nGET,7,1\n");
    // A record view gets no Hits and Order columns, unlike the summary above. The space after the
    // comma in the list is not part of the column name.
    EXPECT_EQ(csv({"--type", "record", "--columns", "IP Address, Code", "--limit", "2"}),
              "IP Address,Code\n10.0.0.1,200\n10.0.0.1,200\n");
    // --reverse turns the order of the rows round but leaves the ranks alone: 200 comes last and
    // still has Order 1, since ranks follow the hits and not the sort column.
    EXPECT_EQ(csv({"--type", "summary", "--columns", "Code", "--sort", "Code", "--reverse"}),
              "Code,Hits,Order\n404,1,2\n304,1,2\n200,5,1\n");
    // Column names are matched without regard to case and printed in their own spelling. Sorting
    // by hits puts the largest count first, while the codes that tie on one hit follow in
    // ascending order, 304 before 404.
    EXPECT_EQ(csv({"--type", "summary", "--columns", "code", "--sort", "hits,code"}),
              "Code,Hits,Order\n200,5,1\n304,1,2\n404,1,2\n");
}

TEST_F(SiteQuestions, WrongViewsAndCriteriaAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        // A part of the error text, looked up with find, so other text may surround it. The case
        // of the unknown column 'Pages' stops after "Date," and leaves the rest of the offered
        // columns open.
        std::string message;
    } cases[] = {
        {{"--type", "visits", "--columns", "File"},
         "--columns: a visits view cannot show 'File' (visits views offer: IP Address, Code, User Agent, Bytes, "
         "Entry Page, Entry Referrer, Entry Referrer Domain, Entry Request Type, Entry Search String, Exit Page, "
         "Day, Month, Hour, Weekday, Week, Virtual Host, Time Served, Most Time Served, Browser, Operating System, "
         "Device, Agent Class, Country, City, Visits, Visitors, % Hits, % Bytes)"},
        {{"--type", "record", "--columns", "Pages"}, "--columns: no column is called 'Pages' (record views offer: Date,"},
        {{"--columns", "File"}, "--columns needs --type"},
        {{"--type", "summary", "--view", "File Summary", "--columns", "File"}, "give --view or --columns, not both"},
        {{"--type", "record", "--include-codes", "4o4"}, "--include-codes: '4o4' is not an HTTP status code"},
        {{"--type", "record", "--include-files", "/a", "--exclude-files", "/b"},
         "--include-files and --exclude-files cannot be given together"},
        {{"--type", "record", "--from", "32/01/04"}, "invalid --from date '32/01/04' (expected dd/mm/yy or yyyy-mm-dd)"},
        {{"--type", "record", "--from", "05/01/04 25:00"}, "invalid --from time in '05/01/04 25:00'"},
        {{"--type", "record", "--from", "06/01/04", "--to", "05/01/04"}, "start date is later than end date"},
        {{"--from", "05/01/04"}, "filter criteria do not change the Total Summary"},
        {{"--type", "summary", "--columns", "File", "--sort", "Date"}, "--sort: 'Date' is not a column"},
    };
    // Taken before the first refused command, so that the comparison after the loop covers every
    // run in the table.
    const std::string before = sandbox.read("site.twx");
    for (const auto& c : cases) {
        const CliRun run = show(c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        // A refused command must leave standard output empty, or a program reading the CSV would
        // take a fragment for a result.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(sandbox.read("site.twx"), before);
}

}  // namespace
}  // namespace trawlex::testing
