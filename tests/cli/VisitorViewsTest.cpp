// End to end: who visits, on a log of real agents from addresses of a small
// country database made here, against counts taken from the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "cli/ClickHouseServer.h"
#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// Writes a log from a table of six visitors, reads it into a database and checks that views,
// filters, reports, charts, exports and a ClickHouse table give the browser, country and agent
// class the table states. SetUp repeats each visitor's line as often as its hits say and builds a
// small country database. Counts are checked by running show through counts, which turns the
// output into a map from first column to hits, against expectedCounts or sums from the same table.
// Tests of refusals and file versions also compare the database's bytes before and after.
struct Visitor {
    const char* address;
    const char* agent;
    int hits;
    const char* browser;
    const char* country;
    const char* agentClass;
};

// The hits are six different numbers, 21 in all, so a wrong total helps to tell which visitor was
// lost. Two addresses belong to the United Kingdom and make its 9, while the curl visitor's
// address has no known country. Changing a row also changes the sums and row positions written out
// in the tests below.
const Visitor visitors[] = {
    {"81.2.69.10",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
     "Safari/537.36",
     3, "Chrome 120", "United Kingdom", "Person"},
    {"2001:db8:1::5",
     "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
     "Version/17.2 Mobile/15E148 Safari/604.1",
     2, "Mobile Safari 17", "Germany", "Person"},
    {"203.0.113.7", "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", 4, "Googlebot 2",
     "Japan", "Crawler"},
    {"10.0.0.9", "Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; GPTBot/1.0; +https://openai.com/gptbot)",
     5, "GPTBot 1", "Private network", "AI Crawler"},
    {"8.8.8.8", "curl/8.5.0", 1, "curl 8", "Unknown", "Tool"},
    {"81.2.69.11", "-", 6, "Unknown", "United Kingdom", "Unknown"},
};

// The counts of one field over the table, as the view must show them.
std::map<std::string, int> expectedCounts(const char* Visitor::*field, bool crawlersOnly = false) {
    std::map<std::string, int> counts;
    for (const Visitor& v : visitors) {
        const std::string c = v.agentClass;
        if (crawlersOnly && c != "Crawler" && c != "AI Crawler") continue;
        // Visitors with the same text are added together, as in a summary view: United Kingdom
        // gets 3 from the first and 6 from the last.
        counts[v.*field] += v.hits;
    }
    return counts;
}

// The first column and the Hits column of TSV output (agents hold commas).
std::map<std::string, int> shownCounts(const std::string& tsv) {
    std::map<std::string, int> counts;
    const std::vector<std::string> rows = lines(tsv);
    if (rows.empty()) return counts;
    std::vector<std::string> headings;
    std::stringstream head(rows[0]);
    for (std::string h; std::getline(head, h, '\t');) headings.push_back(h);
    // The column is found by its heading because its place differs between views. With no Hits
    // heading this equals the number of headings, rows then have too few cells for the check
    // below, and the map stays empty.
    const auto hitsAt = std::find(headings.begin(), headings.end(), "Hits") - headings.begin();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> cells;
        std::stringstream row(rows[i]);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        // Adds rather than assigns, since rows that differ only in a later column share a key:
        // with Country and Browser shown, the two United Kingdom browsers come to 9.
        if (cells.size() > static_cast<std::size_t>(hitsAt)) counts[cells[0]] += std::stoi(cells[hitsAt]);
    }
    return counts;
}

class VisitorViews : public ::testing::Test {
protected:
    void SetUp() override {
        std::string log;
        int minute = 0;
        for (const Visitor& v : visitors) {
            // minute runs on across visitors, so the 21 hits get different times, 10:00 to 10:20.
            // It is written straight into the minutes field, so the table may not hold more than
            // 60 hits in all.
            for (int i = 0; i < v.hits; ++i, ++minute) {
                log += std::string(v.address) + " - - [05/Jan/2004:10:" + (minute < 10 ? "0" : "") +
                       std::to_string(minute) + ":00 +0000] \"GET /page" + std::to_string(i) +
                       ".html HTTP/1.1\" 200 100 \"-\" \"" + v.agent + "\"\n";
            }
        }
        sandbox.write("access.log", log);
        // Needs perl on the machine. The path macro has to be a string literal, as it is joined to
        // its neighbours at compile time, and the quotes keep a path with spaces one shell
        // argument.
        const std::string command = "perl '" TRAWLEX_TEST_DATA "/make-country-mmdb.pl' '" + geoDb + "' country";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Read without --geo-db: the country is looked up when hits are shown, which is why show
        // passes the country database on each call.
        const CliRun read = sandbox.run({"read", sandbox.path("access.log"), "--db", db});
        ASSERT_EQ(read.status, 0) << read.err;
    }
    CliRun show(std::vector<std::string> args) {
        args.insert(args.begin(), {"show", db, "--geo-db", geoDb, "--format", "tsv"});
        return sandbox.run(args);
    }
    std::map<std::string, int> counts(std::vector<std::string> args) {
        const CliRun run = show(std::move(args));
        EXPECT_EQ(run.status, 0) << run.err;
        // A warning counts as a failure even with status 0, so a country database that did not
        // open cannot pass unseen.
        EXPECT_EQ(run.err, "");
        return shownCounts(run.out);
    }

    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
    const std::string geoDb = sandbox.path("countries.mmdb");
};

TEST_F(VisitorViews, BuiltInViewsCountTheHitsOfEachBrowserCountryAndCrawler) {
    EXPECT_EQ(counts({"--view", "Browsers"}), expectedCounts(&Visitor::browser));
    // The lower case name still finds the Countries view, so view names match without regard to
    // case.
    EXPECT_EQ(counts({"--view", "countries"}), expectedCounts(&Visitor::country));
    // Only one column is named, yet shownCounts needs Hits, so a summary view must add its Hits
    // column by itself.
    EXPECT_EQ(counts({"--type", "summary", "--columns", "Agent Class"}), expectedCounts(&Visitor::agentClass));
    // Crawlers: by agent, only the hits of crawlers and AI crawlers.
    std::map<std::string, int> crawlers;
    // This view is keyed by the full agent string, not the short browser name, and has two rows,
    // with 4 and 5 hits.
    for (const Visitor& v : visitors) {
        const std::string c = v.agentClass;
        if (c == "Crawler" || c == "AI Crawler") crawlers[v.agent] += v.hits;
    }
    EXPECT_EQ(counts({"--view", "Crawlers"}), crawlers);
}

TEST_F(VisitorViews, VisitorColumnsShowInRecordAndVisitsViewsAndSortByText) {
    const CliRun run = show({"--type", "record", "--columns", "Country,Browser", "--sort", "Country"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = lines(run.out);
    // One row per hit and the heading. Sorted by country text, Germany takes rows 1 to 2, Japan 3
    // to 6, Private network 7 to 11, United Kingdom 12 to 20 and Unknown 21, so the country checks
    // below each land inside a known block.
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0], "Country\tBrowser");
    EXPECT_EQ(rows[1], "Germany\tMobile Safari 17");
    EXPECT_EQ(rows[8], "Private network\tGPTBot 1");
    EXPECT_EQ(rows[13], "United Kingdom\tChrome 120");
    EXPECT_EQ(rows[21], "Unknown\tcurl 8");
    EXPECT_EQ(counts({"--type", "visits", "--columns", "Device"}).size(), 5u);  // Desktop Phone Bot Other Unknown
}

TEST_F(VisitorViews, CrawlerCountryAndClassCriteriaFilterTheHits) {
    const auto total = [](const std::map<std::string, int>& m) {
        int n = 0;
        for (const auto& [k, v] : m) n += v;
        return n;
    };
    // Excluding crawlers drops both Crawler and AI Crawler, 4 + 5 of the 21 hits. The tool and the
    // visitor without an agent stay, as neither is classed as a crawler.
    EXPECT_EQ(total(counts({"--view", "Browsers", "--exclude-crawlers"})), 3 + 2 + 1 + 6);
    EXPECT_EQ(total(counts({"--view", "Browsers", "--crawlers-only"})), 4 + 5);
    // Countries are accepted as codes in either case. The next check gives names, for the two
    // texts that have no code, and leaves 21 - 5 - 1 = 15.
    EXPECT_EQ(counts({"--view", "Countries", "--include-countries", "gb,JP"}),
              (std::map<std::string, int>{{"Japan", 4}, {"United Kingdom", 9}}));
    EXPECT_EQ(total(counts({"--view", "Countries", "--exclude-countries", "Private network,Unknown"})), 15);
    EXPECT_EQ(counts({"--view", "Browsers", "--include-agent-classes", "ai crawler,Tool"}),
              (std::map<std::string, int>{{"GPTBot 1", 5}, {"curl 8", 1}}));
    EXPECT_EQ(total(counts({"--view", "Browsers", "--exclude-agent-classes", "Person"})), 4 + 5 + 1 + 6);
}

TEST_F(VisitorViews, RefusalsSayWhyAndLeaveTheDatabaseAsItWas) {
    // Compared again after all the cases, since the two filter add commands could have saved a set
    // before they were refused.
    const std::string before = sandbox.read("site.twx");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"show", db, "--view", "Browsers", "--include-agent-classes", "Robots"}, 1,
         "--include-agent-classes: 'Robots' is not an agent class"},
        {{"show", db, "--view", "Browsers", "--exclude-crawlers", "--crawlers-only"}, 1,
         "--exclude-crawlers and --crawlers-only cannot be given together"},
        {{"show", db, "--view", "Countries", "--geo-db", sandbox.path("none.mmdb")}, 2, "cannot open country database"},
        {{"show", db, "--type", "visits", "--view", "Browsers"}, 1, "no visits view named 'Browsers'"},
        {{"filter", "add", "Humans", "--db", db, "--include-agent-classes", "Robots"}, 1,
         "--include-agent-classes: 'Robots' is not an agent class"},
        {{"filter", "add", "Both", "--db", db, "--exclude-crawlers", "--crawlers-only"}, 1,
         "--exclude-crawlers and --crawlers-only cannot be given together"},
    };
    for (const auto& c : cases) {
        const CliRun run = sandbox.run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(sandbox.read("site.twx"), before);
}

// A filter set holding a visitor criterion is kept in the database (which
// becomes 2.20), and choosing it gives the rows the same option gives; once
// the last such set is gone the file is 1.04 again, the same bytes as before.
TEST_F(VisitorViews, VisitorCriteriaAreKeptInFilterSetsAndGiveTheRowsOfTheOptions) {
    const std::string before = sandbox.read("site.twx");
    // In the last entry three criteria meet: of the 9 GB hits 6 have the class Unknown, so with
    // all of them in force the 3 of Chrome 120 remain. An entry that left no hits would fail the
    // check for an empty result, which keeps two empty answers from passing as equal.
    const std::vector<std::vector<std::string>> criteria = {
        {"--exclude-crawlers"},
        {"--crawlers-only"},
        {"--include-countries", "gb,JP"},
        {"--exclude-countries", "Private network,Unknown"},
        {"--include-agent-classes", "ai crawler,Tool"},
        {"--exclude-agent-classes", "Person"},
        {"--include-countries", "GB", "--exclude-agent-classes", "Unknown", "--include-codes", "200"},
    };
    for (std::size_t i = 0; i < criteria.size(); ++i) {
        const std::string name = "Set " + std::to_string(i);
        std::vector<std::string> add = {"filter", "add", name, "--db", db, "--geo-db", geoDb};
        add.insert(add.end(), criteria[i].begin(), criteria[i].end());
        const CliRun added = sandbox.run(add);
        ASSERT_EQ(added.status, 0) << added.err;
        double version = 0;
        // The file begins with its version as a double in the machine's byte order. memcpy copies
        // it out whatever its alignment, and the temporary string lives until the end of this
        // statement, so its data is still there.
        std::memcpy(&version, sandbox.read("site.twx").data(), 8);
        EXPECT_EQ(version, 2.2);

        std::vector<std::string> direct = {"--type", "summary", "--columns", "Browser,Country"};
        direct.insert(direct.end(), criteria[i].begin(), criteria[i].end());
        const auto expected = counts(direct);
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_EQ(counts({"--type", "summary", "--columns", "Browser,Country", "--filter", name}), expected)
            << name;

        // Deleted within the round, so the next one starts from a file without visitor criteria
        // and its version check again shows a change.
        const CliRun removed = sandbox.run({"filter", "delete", name, "--db", db});
        ASSERT_EQ(removed.status, 0) << removed.err;
    }
    EXPECT_EQ(sandbox.read("site.twx"), before);
}

// A damaged country database: one message naming it, Country reads
// "Unknown" (private addresses still read so), the other columns work.
TEST_F(VisitorViews, ADamagedCountryDatabaseIsNamedOnceAndReadsUnknown) {
    // The file is there but its bytes form no database. A path that does not exist is refused with
    // status 2 in the refusals test; here the command must go on and succeed.
    sandbox.write("damaged.mmdb", std::string(5000, '\x5a'));
    const CliRun run = sandbox.run({"show", db, "--format", "tsv", "--type", "summary", "--columns",
                                    "Country,Browser", "--geo-db", sandbox.path("damaged.mmdb")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("Could not open the country database: " + sandbox.path("damaged.mmdb")),
              std::string::npos)
        << run.err;
    std::map<std::string, int> countries = shownCounts(run.out);
    // All hits but the 5 from the private address, which is recognised without the database.
    EXPECT_EQ(countries["Unknown"], 3 + 2 + 4 + 1 + 6);
    EXPECT_EQ(countries["Private network"], 5);
    EXPECT_NE(run.out.find("Chrome 120"), std::string::npos);
}

// Showing a built-in view changes nothing in the file; a view of one's own
// that names a visitor column makes the file this program's 2.01, which
// reads back with that view.
TEST_F(VisitorViews, OnlyAViewNamingAVisitorColumnChangesTheFileVersion) {
    const std::string before = sandbox.read("site.twx");
    ASSERT_EQ(before.substr(0, 8), sandbox.read("site.twx").substr(0, 8));
    double version = 0;
    std::memcpy(&version, before.data(), 8);
    EXPECT_EQ(version, 1.04);
    ASSERT_EQ(show({"--view", "Browsers"}).status, 0);
    EXPECT_EQ(sandbox.read("site.twx"), before);

    const CliRun add = sandbox.run({"view", "add", "Agents", "--db", db, "--type", "summary", "--columns",
                                    "Agent Class,Country"});
    ASSERT_EQ(add.status, 0) << add.err;
    const std::string after = sandbox.read("site.twx");
    std::memcpy(&version, after.data(), 8);
    EXPECT_EQ(version, 2.01);
    EXPECT_EQ(counts({"--view", "Agents"}).size(), 5u);  // by class first: five classes shown

    const CliRun remove = sandbox.run({"view", "delete", "Agents", "--db", db, "--type", "summary"});
    ASSERT_EQ(remove.status, 0) << remove.err;
    EXPECT_EQ(sandbox.read("site.twx"), before);  // back to 1.04, byte for byte
}

// The report's visitor panels are the built-in views; its crawlers panel
// keeps to crawlers' hits as show --view Crawlers does.
TEST_F(VisitorViews, TheReportHasTheVisitorPanels) {
    const CliRun run = sandbox.run({"report", db, "-o", sandbox.path("r.html"), "--geo-db", geoDb, "--panels",
                                    "browsers,systems,devices,crawlers,countries"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = sandbox.read("r.html");
    // googletest evaluates the streamed part only on failure. That matters here: when the text is
    // absent find gives npos, and substr with npos would throw.
    EXPECT_EQ(page.find("Left out:"), std::string::npos) << page.substr(page.find("Left out:"), 300);
    for (const char* text : {"Browsers", "Operating Systems", "Devices", "Crawlers", "Countries", "Chrome 120",
                             "United Kingdom", "Googlebot/2.1"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    // The browsers panel has the short name curl 8, so this full agent string would point to the
    // crawlers panel counting the hits of tools.
    EXPECT_EQ(page.find("curl/8.5.0"), std::string::npos) << "a tool's hits are not a crawler's";
    // The view carries its own limit on hits, so a whole report under it is refused, while the
    // crawlers panel above is allowed.
    const CliRun crawlers = sandbox.run({"report", db, "-o", sandbox.path("c.html"), "--view", "Crawlers"});
    EXPECT_EQ(crawlers.status, 1);
    EXPECT_NE(crawlers.err.find("keeps to crawlers' hits"), std::string::npos) << crawlers.err;
}

TEST_F(VisitorViews, TheBuiltInViewsAreCharted) {
    for (const char* view : {"Browsers", "Countries", "Crawlers"}) {
        const std::string out = sandbox.path(std::string(view) + ".svg");
        const CliRun run = sandbox.run({"chart", db, "--view", view, "--geo-db", geoDb, "-o", out});
        ASSERT_EQ(run.status, 0) << view << ": " << run.err;
        const std::string svg = sandbox.read(std::string(view) + ".svg");
        const char* label = std::string(view) == "Browsers" ? "Chrome 120"
                            : std::string(view) == "Countries" ? "United Kingdom"
                                                               : "Googlebot/2.1";
        EXPECT_NE(svg.find(label), std::string::npos) << view;
        if (std::string(view) == "Crawlers") EXPECT_EQ(svg.find("curl/8.5.0"), std::string::npos);
    }
}

// The text of a string field of one exported JSON line (the fixture's texts need no escapes).
std::string jsonField(const std::string& row, const std::string& name) {
    // The quotes and colon are part of the key, so country does not match country_name. The export
    // must put no space after the colon.
    const std::string key = "\"" + name + "\":\"";
    const std::size_t at = row.find(key);
    // The marker becomes a key in the caller's maps, so a missing field makes the comparison fail
    // visibly.
    if (at == std::string::npos) return "(missing)";
    const std::size_t start = at + key.size();
    return row.substr(start, row.find('"', start) - start);
}

// The ISO code the country column holds for a country the Country column names.
std::string codeOf(const std::string& country) {
    static const std::map<std::string, std::string> codes{
        {"United Kingdom", "GB"}, {"Germany", "DE"}, {"Japan", "JP"}};
    const auto found = codes.find(country);
    // Private network and Unknown have no code, and the column holds the same text as the name.
    // Another country in the visitors table needs an entry above.
    return found == codes.end() ? country : found->second;
}

// From a log and from the database read from it, each exported hit has the
// agent class and country the Agent Class and Country columns give it.
TEST_F(VisitorViews, ExportGivesEachHitItsAgentClassAndCountry) {
    for (const std::string& input : {sandbox.path("access.log"), db}) {
        const CliRun run = sandbox.run({"export", input, "--format", "jsonl", "--geo-db", geoDb});
        ASSERT_EQ(run.status, 0) << run.err;
        std::map<std::string, int> classes, countries;
        for (const std::string& row : lines(run.out)) {
            classes[jsonField(row, "agent_class")] += 1;
            const std::string country = jsonField(row, "country_name");
            countries[country] += 1;
            EXPECT_EQ(jsonField(row, "country"), codeOf(country)) << row;
        }
        EXPECT_EQ(classes, expectedCounts(&Visitor::agentClass)) << input;
        EXPECT_EQ(countries, expectedCounts(&Visitor::country)) << input;
    }
}

// The table's rows give the counts the local views give, and the built-in
// Crawlers view works on it.
TEST_F(VisitorViews, ATableHoldsTheAgentClassAndCountryOfEachHit) {
    CLICKHOUSE_OR_SKIP();
    ClickHouseServer server;
    server.start();
    server.query("CREATE DATABASE web");
    // Later commands get the login from the environment, not from their arguments; the final 1
    // replaces a value already set.
    setenv("TRAWLEX_CLICKHOUSE_USER", "trawlex", 1);
    setenv("TRAWLEX_CLICKHOUSE_PASSWORD", ClickHouseServer::Password, 1);
    // The country database is needed at this read, unlike in SetUp, because the table stores the
    // country of each hit. Only the database web was created before, so the read has to make
    // web.hits itself.
    const CliRun read =
        sandbox.run({"read", sandbox.path("access.log"), "--into", server.address("web.hits"), "--geo-db", geoDb});
    ASSERT_EQ(read.status, 0) << read.err;
    const auto grouped = [&](const std::string& column) {
        std::map<std::string, int> counts;
        const std::string answer =
            server.query("SELECT " + column + ", count() FROM web.hits GROUP BY " + column + " FORMAT TabSeparated");
        for (const std::string& row : lines(answer)) {
            // Splits at the last tab, as the count is the last field. GROUP BY gives one row per
            // value, so assigning is enough.
            const std::size_t tab = row.rfind('\t');
            counts[row.substr(0, tab)] = std::stoi(row.substr(tab + 1));
        }
        return counts;
    };
    EXPECT_EQ(grouped("agent_class"), counts({"--type", "summary", "--columns", "Agent Class"}));
    EXPECT_EQ(grouped("country_name"), counts({"--view", "Countries"}));
    std::map<std::string, int> codes;
    for (const auto& [country, hits] : expectedCounts(&Visitor::country)) codes[codeOf(country)] += hits;
    EXPECT_EQ(grouped("country"), codes);

    // The criteria on who visits give the local engine's rows.
    const std::vector<std::vector<std::string>> compared{
        {"--view", "Crawlers"},
        {"--type", "summary", "--columns", "Country,IP Address,Agent Class,User Agent", "--sort", "Country"},
        {"--type", "summary", "--columns", "IP Address", "--exclude-crawlers"},
        {"--type", "summary", "--columns", "User Agent", "--include-countries", "gb,JP,Private network"},
        {"--type", "summary", "--columns", "IP Address", "--exclude-countries", "de,Unknown"},
    };
    // Grouped alone, the rows could not show the texts: refused, not shown wrong.
    const CliRun alone = sandbox.run({"show", server.address("web.hits"), "--view", "Countries"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("Country is available on a ClickHouse table only beside IP Address"), std::string::npos)
        << alone.err;
    for (const auto& view : compared) {
        std::vector<std::string> remote{"show", server.address("web.hits"), "--format", "tsv", "--geo-db", geoDb};
        remote.insert(remote.end(), view.begin(), view.end());
        const CliRun theirs = sandbox.run(remote);
        ASSERT_EQ(theirs.status, 0) << view[1] << ": " << theirs.err;
        const CliRun mine = show(view);
        // Compares the full text, so headings and row order must agree too, not only the counts.
        EXPECT_EQ(theirs.out, mine.out) << view.back();
        EXPECT_GT(lines(mine.out).size(), 1u) << view.back();
    }
}

}  // namespace
}  // namespace trawlex::testing
