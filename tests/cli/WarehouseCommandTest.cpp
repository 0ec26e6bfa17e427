// read --into, show, chart and report against a real ClickHouse server of the
// test's own (cli/ClickHouseServer.h): the same logs read locally and into
// the server give the same rows, re-reads add nothing, faults end with exit
// status 2 and nothing counted twice, log text arrives byte for byte.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/ClickHouseServer.h"
#include "cli/CliRunner.h"
#include "warehouse/HitColumns.h"
#include "warehouse/HitTable.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::testing {
namespace {

// A log with what the views look at: clients whose page hits fall within and
// beyond 30 minutes of each other, images, errors, referrers from other sites
// and from a search engine, two months, and two hits in one second.
std::string variedLog(int lines) {
    // The three tables must keep the sizes 8, 5 and 3, because the picks further down are next(8),
    // next(5) and next(3). An entry added without raising its number is never drawn, and one
    // removed without lowering it reads past the end.
    static const char* const files[] = {"/", "/index.html", "/news.html", "/a.gif", "/b.jpg", "/shop/cart.php?id=2",
                                        "/docs/", "/missing.html"};
    static const char* const referrers[] = {"-", "http://www.example.com/", "http://www.google.com/search?q=blue+shoes",
                                            "http://search.yahoo.com/search?p=red%20hat", "https://news.site.org/x"};
    static const char* const agents[] = {"Mozilla/5.0", "Googlebot/2.1", "curl/8.0"};
    // The fixed seed makes a run repeatable: a test that fails on a generated log meets the same
    // log when it is run again.
    unsigned seed = 12345;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of a generator that wraps at a power of two repeat after a short cycle, so
        // the lowest eight are dropped before the remainder is taken. The multiplication may
        // overflow, which is well defined for unsigned.
        return (seed >> 8) % n;
    };
    // The result has more lines than asked for, as every 97th hit, starting with the first, is
    // written twice. A call with 3000 doubles i = 0, 97, up to 2910, which is 31 lines, and
    // returns 3031.
    std::string log;
    long seconds = 0;
    for (int i = 0; i < lines; ++i) {
        // One step in seven on average is 1900 seconds, just over the 1800 of a 30 minute visit.
        // The others are 0 to 1199 seconds, so neighbouring hits can also share a second. Time
        // never runs backwards except at the wrap to a new year below.
        seconds += next(7) == 0 ? 1900 : next(1200);
        // In time order, as a server writes its log: the day of 2024 as month and day.
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // 2024 is a leap year, hence 29 for February and the 366 in the remainder below. The two
        // have to agree: the table adds up to 366, so a day of at most 365 stops the month loop
        // before it leaves the table.
        static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        long day = seconds / 86400 % 366;
        // The loop takes whole months off the day, which counts from 0. Day 59 less 31 leaves 28,
        // under 29, and prints as 29/Feb since day + 1 is written. Day 60 leaves 29, then 0, and
        // prints as 01/Mar.
        int month = 0;
        while (day >= monthDays[month]) day -= monthDays[month++];
        const long inDay = seconds % 86400;
        char line[512];
        std::snprintf(line, sizeof line,
                      "10.0.%u.%u - - [%02ld/%s/2024:%02ld:%02ld:%02ld +0100] \"GET %s HTTP/1.1\" %d %u \"%s\" \"%s\"\n",
                      next(3), next(5), day + 1, months[month], inDay / 3600, inDay / 60 % 60, inDay % 60,
                      files[next(8)], next(6) == 0 ? 404 : 200, next(5000), referrers[next(5)], agents[next(3)]);
        log += line;
        // Both copies have the same text and differ only in their line number. They are two hits,
        // and a table that dropped one as a repeat would give other totals than the log.
        if (i % 97 == 0) log += line;  // the same hit twice in one second
    }
    return log;
}

// Each entry is a run of arguments put after a show command. Its second element names the view in
// failure messages, so an entry needs at least two. The dates are day first: 03/01/24 to 05/01/24
// is 3 to 5 January.
const std::vector<std::vector<std::string>> ViewsCompared = {
    {"--view", "Default Records"},
    {"--view", "File Summary"},
    {"--view", "Domain Referrer Summary"},
    {"--view", "Domain Summary by File"},
    {"--view", "Entry Pages"},
    {"--view", "Total Summary"},
    {"--type", "summary", "--columns", "Code", "--sort", "Code"},
    {"--type", "summary", "--columns", "Search String", "--search-engine-only"},
    {"--type", "summary", "--columns", "User Agent,File", "--exclude-images"},
    {"--type", "summary", "--columns", "IP Address", "--include-codes", "404"},
    {"--type", "visits", "--columns", "Entry Referrer Domain,IP Address"},
    {"--type", "visits", "--columns", "Exit Page"},
    {"--type", "visits", "--columns", "Entry Page,Exit Page,IP Address", "--exclude-domains", "www.example.com"},
    {"--type", "record", "--client-address", "10.0.1.2", "--from", "03/01/24", "--to", "05/01/24"},
    {"--view", "File Summary", "--pages-only", "--exclude-domains", "www.example.com", "--limit", "5"},
};

class WarehouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLICKHOUSE_OR_SKIP();
        server.start();
        server.query("CREATE DATABASE web");
        // The commands take the user and password from the environment, as the addresses passed to
        // them carry neither. Both are set again for every test, which also undoes a test that
        // changed the password.
        setenv("TRAWLEX_CLICKHOUSE_USER", "trawlex", 1);
        setenv("TRAWLEX_CLICKHOUSE_PASSWORD", ClickHouseServer::Password, 1);
    }
    // GoogleTest calls this after a failed ASSERT too, so a test can set these three and leave the
    // clearing to this place. The user and password stay set; the shard tests, which go without
    // them, unset them themselves.
    void TearDown() override {
        unsetenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS");
        unsetenv("TRAWLEX_CLICKHOUSE_TIMEOUT");
        unsetenv("TRAWLEX_CLICKHOUSE_CONNECTIONS");
    }

    // Every compared view of the log, locally and from the table, as TSV with totals.
    void expectSameViews(const std::string& log, const std::string& address) {
        // An ASSERT that fails here returns from this function only. The remaining views are
        // skipped and the test is marked failed, but its caller goes on with the next statement.
        for (const auto& view : ViewsCompared) {
            std::vector<std::string> local{"show", log, "--format", "tsv", "--totals"};
            std::vector<std::string> remote{"show", address, "--format", "tsv", "--totals"};
            local.insert(local.end(), view.begin(), view.end());
            remote.insert(remote.end(), view.begin(), view.end());
            const CliRun mine = sandbox.run(local);
            const CliRun theirs = sandbox.run(remote);
            ASSERT_EQ(mine.status, 0) << mine.err;
            ASSERT_EQ(theirs.status, 0) << view[1] << ": " << theirs.err;
            EXPECT_EQ(theirs.out, mine.out) << "view " << view[1];
            // Two empty answers would be equal as well. Asking for more than one line of output
            // makes sure that the view found something to compare.
            EXPECT_GT(lines(mine.out).size(), 1u) << view[1];
        }
    }

    // The server's answer ends in a newline, at which stoull stops. It throws when the answer does
    // not begin with a number, and the test that kills the server relies on catching whatever goes
    // wrong here.
    uint64_t count(const std::string& table) { return std::stoull(server.query("SELECT count() FROM " + table)); }

    // Members are destroyed in reverse order, so the server goes before the sandbox does.
    CliSandbox sandbox;
    ClickHouseServer server;
};

TEST_F(WarehouseTest, EveryComparedViewGivesTheRowsOfTheLocalEngine) {
    sandbox.write("varied.log", variedLog(3000));
    const std::string log = sandbox.path("varied.log");
    // The 3031 lines need at least five batches of 700, so the views are compared on hits that
    // arrived in several inserts.
    setenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS", "700", 1);  // several batches, split at the month too
    const CliRun read = sandbox.run({"read", log, "--into", server.address("web.hits")});
    ASSERT_EQ(read.status, 0) << read.err;
    expectSameViews(log, server.address("web.hits"));
    // The report: the same tables, views and charts.
    const CliRun report = sandbox.run({"report", server.address("web.hits"), "-o", sandbox.path("r.html")});
    // Only the exit status is checked here. What a report of the table says is compared in the
    // test of views and filter sets.
    EXPECT_EQ(report.status, 0) << report.err;
}

TEST_F(WarehouseTest, FixtureLogsGiveTheSameDefaultViews) {
    for (const char* name : {"combined.log", "common.log", "hostile.log"}) {
        // Each log gets a table of its own, combined.log for example web.t_combined, so that the
        // hits of one do not show up in the views of another.
        const std::string table = std::string("web.t_") + std::string(name).substr(0, std::string(name).find('.'));
        const CliRun read = sandbox.run({"read", fixture(name), "--into", server.address(table)});
        ASSERT_EQ(read.status, 0) << read.err;
        for (const char* view : {"Default Records", "File Summary", "Domain Referrer Summary", "Entry Pages", "Total Summary"}) {
            const CliRun mine = sandbox.run({"show", fixture(name), "--view", view, "--format", "jsonl"});
            const CliRun theirs = sandbox.run({"show", server.address(table), "--view", view, "--format", "jsonl"});
            ASSERT_EQ(theirs.status, 0) << theirs.err;
            EXPECT_EQ(theirs.out, mine.out) << name << ", " << view;
        }
    }
}

TEST_F(WarehouseTest, ViewsAndFilterSetsOfADatabaseRunOnTheTable) {
    sandbox.write("varied.log", variedLog(2000));
    const std::string log = sandbox.path("varied.log");
    const std::string site = sandbox.path("site.twx");
    // The database plays two parts: it holds the hits of the log for the local side, and the view
    // and filter definitions that --views lends to the commands on the table.
    ASSERT_EQ(sandbox.run({"read", log, "--db", site}).status, 0);
    ASSERT_EQ(sandbox.run({"view", "add", "Agents", "--db", site, "--type", "summary", "--columns", "User Agent,Code"}).status, 0);
    ASSERT_EQ(sandbox.run({"filter", "add", "Errors", "--db", site, "--include-codes", "404"}).status, 0);
    ASSERT_EQ(sandbox.run({"read", log, "--into", server.address("web.hits")}).status, 0);
    // Errors is the filter set added above. General is not added by this test, so it has to be
    // there in a new database.
    for (const char* filter : {"General", "Errors"}) {
        const CliRun mine = sandbox.run({"show", site, "--view", "Agents", "--filter", filter, "--format", "csv"});
        const CliRun theirs = sandbox.run({"show", server.address("web.hits"), "--views", site, "--view", "Agents",
                                           "--filter", filter, "--format", "csv"});
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        EXPECT_EQ(theirs.out, mine.out) << filter;
    }
    // A report of the table, its queries sent side by side, says what it
    // says with them sent one after another, under a filter set and with a
    // view of the database's after the panels.
    const std::vector<std::string> report = {"report", server.address("web.hits"), "--views", site, "--filter",
                                             "Errors", "--view", "Agents", "-o"};
    std::vector<std::string> together = report;
    together.push_back(sandbox.path("together.html"));
    ASSERT_EQ(sandbox.run(together).status, 0);
    // One connection forces the queries into sequence. The pages are then compared as whole files,
    // so nothing in a report may depend on which answer came back first.
    setenv("TRAWLEX_CLICKHOUSE_CONNECTIONS", "1", 1);
    std::vector<std::string> inTurn = report;
    inTurn.push_back(sandbox.path("in-turn.html"));
    const CliRun alone = sandbox.run(inTurn);
    // Unset before the result is checked, so that the charts below run with the usual number of
    // connections again.
    unsetenv("TRAWLEX_CLICKHOUSE_CONNECTIONS");
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_NE(sandbox.read("together.html").find("Agents"), std::string::npos);
    EXPECT_EQ(sandbox.read("together.html"), sandbox.read("in-turn.html"));
    // A bar chart of a view's first rows is drawn from the same rows.
    ASSERT_EQ(sandbox.run({"chart", site, "--view", "File Summary", "--first", "5", "-o", sandbox.path("l.svg")}).status, 0);
    ASSERT_EQ(sandbox.run({"chart", server.address("web.hits"), "--view", "File Summary", "--first", "5", "-o",
                           sandbox.path("w.svg")}).status, 0);
    EXPECT_EQ(sandbox.read("w.svg"), sandbox.read("l.svg"));
    // Daily charts of rows: their days counted by the server, drawn alike.
    const std::vector<std::vector<std::string>> daily = {
        {"--view", "File Summary", "--rows", "/index.html", "/news.html"},
        {"--view", "File Summary", "--rows", "/", "--measure", "visits", "--filter", "Errors"},
        {"--view", "Domain Referrer Summary", "--rows", "www.google.com", "- (no referrer)", "--measure", "visitors"},
        {"--view", "Entry Pages", "--rows", "/news.html", "/", "--bytes"},
        {"--view", "Entry Pages", "--rows", "/docs/", "--measure", "visitors"},
        {"--type", "total", "--rows", "Hits", "Pages", "Visits"},
    };
    for (const auto& chart : daily) {
        // Both pictures are written to the same two paths on every turn. The status checks
        // therefore have to come before the comparison: a command that failed could leave the
        // pictures of the previous entry to be compared, and those were equal.
        std::vector<std::string> mine{"chart", site, "--daily", "--from", "01/01/24", "--to", "20/02/24", "-o",
                                      sandbox.path("dl.svg")};
        std::vector<std::string> theirs{"chart", server.address("web.hits"), "--views", site, "--daily", "--from",
                                        "01/01/24", "--to", "20/02/24", "-o", sandbox.path("dw.svg")};
        mine.insert(mine.end(), chart.begin(), chart.end());
        theirs.insert(theirs.end(), chart.begin(), chart.end());
        const CliRun local = sandbox.run(mine);
        const CliRun remote = sandbox.run(theirs);
        ASSERT_EQ(local.status, 0) << local.err;
        ASSERT_EQ(remote.status, 0) << chart[1] << ": " << remote.err;
        EXPECT_EQ(sandbox.read("dw.svg"), sandbox.read("dl.svg")) << chart[1] << " " << chart[3];
    }
    // What needs each hit's visit is refused, not answered wrongly.
    const CliRun exits = sandbox.run({"show", server.address("web.hits"), "--type", "summary", "--columns", "Exit Page"});
    EXPECT_EQ(exits.status, 2);
    EXPECT_NE(exits.err.find("Exit Page is not available on a ClickHouse table"), std::string::npos) << exits.err;
}

// Views and filter sets copied beside the hits serve every later command
// without --views; the newest copy counts; a copy that is no database is refused.
TEST_F(WarehouseTest, ViewsCopiedBesideTheTableServeEveryCommand) {
    sandbox.write("varied.log", variedLog(800));
    const std::string log = sandbox.path("varied.log");
    const std::string site = sandbox.path("site.twx");
    const std::string address = server.address("web.hits");
    ASSERT_EQ(sandbox.run({"read", log, "--db", site}).status, 0);
    ASSERT_EQ(sandbox.run({"read", log, "--into", address}).status, 0);
    ASSERT_EQ(sandbox.run({"view", "add", "Agents", "--db", site, "--type", "summary", "--columns", "User Agent,Code"}).status, 0);
    ASSERT_EQ(sandbox.run({"filter", "add", "Errors", "--db", site, "--include-codes", "404"}).status, 0);
    const CliRun copy = sandbox.run({"views", site, "--copy-to", address});
    ASSERT_EQ(copy.status, 0) << copy.err;
    // The message names the table of hits. The copy itself goes into a second table named after
    // it, web.hits_views.
    EXPECT_NE(copy.out.find("beside web.hits."), std::string::npos) << copy.out;

    const CliRun listed = sandbox.run({"views", address});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Listing the table's views must print exactly what listing the database prints, so nothing
    // was lost or renamed in the copy.
    EXPECT_EQ(listed.out, sandbox.run({"views", site}).out);
    const CliRun mine = sandbox.run({"show", site, "--view", "Agents", "--filter", "Errors", "--format", "csv"});
    const CliRun theirs = sandbox.run({"show", address, "--view", "Agents", "--filter", "Errors", "--format", "csv"});
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    EXPECT_EQ(theirs.out, mine.out);

    // The view is added after the first copy, so only the second copy knows it. That show finds
    // Codes on the table proves that the newest copy was used.
    ASSERT_EQ(sandbox.run({"view", "add", "Codes", "--db", site, "--type", "summary", "--columns", "Code"}).status, 0);
    ASSERT_EQ(sandbox.run({"views", site, "--copy-to", address}).status, 0);
    const CliRun codes = sandbox.run({"show", address, "--view", "Codes", "--format", "csv"});
    ASSERT_EQ(codes.status, 0) << codes.err;
    EXPECT_EQ(codes.out, sandbox.run({"show", site, "--view", "Codes", "--format", "csv"}).out);
    // A second copy adds a row beside the first and does not replace it. A reader has to choose
    // among the rows, here two.
    EXPECT_EQ(count("web.hits_views"), 2u);

    // A row of the views table is outside input like any file.
    server.query("INSERT INTO web.hits_views VALUES (now(), 18446744073709551615, 'not a database; DROP TABLE web.hits')");
    const CliRun refused = sandbox.run({"show", address, "--view", "Codes"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("the view definitions in web.hits_views cannot be used"), std::string::npos)
        << refused.err;
    // The SQL inside the stored text was handled as data: the table it names is still there.
    EXPECT_EQ(server.query("EXISTS TABLE web.hits"), "1\n");
    // --views still takes precedence.
    EXPECT_EQ(sandbox.run({"show", address, "--views", site, "--view", "Codes", "--format", "csv"}).out, codes.out);
}

TEST_F(WarehouseTest, AReReadAddsNothingAndAGrownLogOnlyItsNewLines) {
    const std::string first = variedLog(1500);
    sandbox.write("grow.log", first);
    // The log has 1516 lines, the 1500 asked for and 16 doubled, so it takes at least four batches
    // of 400 and cannot fill every one of them.
    setenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS", "400", 1);
    const std::string address = server.address("web.hits");
    ASSERT_EQ(sandbox.run({"read", sandbox.path("grow.log"), "--into", address}).status, 0);
    const uint64_t once = count("web.hits");
    const CliRun again = sandbox.run({"read", sandbox.path("grow.log"), "--into", address});
    ASSERT_EQ(again.status, 0) << again.err;
    // The space before the 0 matters: without it, a message such as "10 records added" would match
    // too.
    EXPECT_NE(again.err.find(" 0 records added"), std::string::npos) << again.err;
    EXPECT_EQ(count("web.hits"), once);

    // The new line goes at the end, so the lines read before keep their numbers. A read that took
    // the log for a new one would add all of it again and not a single row.
    sandbox.write("grow.log", first + "10.9.9.9 - - [20/Feb/2024:10:00:00 +0000] \"GET /late.html HTTP/1.1\" 200 7 \"-\" \"x\"\n");
    ASSERT_EQ(sandbox.run({"read", sandbox.path("grow.log"), "--into", address}).status, 0);
    EXPECT_EQ(count("web.hits"), once + 1);
    // A hit is known by its file and line number, not by its text. The doubled lines of the log
    // therefore count as different hits here, while a line loaded twice would make the first
    // number smaller than the second.
    EXPECT_EQ(server.query("SELECT count() FROM (SELECT DISTINCT source_file, source_line FROM web.hits)"),
              server.query("SELECT count() FROM web.hits"));
}

// A log of another layout is read as read reads it: detected per file, its
// virtual hosts, times served and zones in the table, and the views from
// the table the views of the log.
TEST_F(WarehouseTest, LogsOfOtherLayoutsArriveWithTheirOwnFields) {
    const std::string address = server.address("web.hits");
    const CliRun read =
        sandbox.run({"read", fixture("vhost_combined.log"), fixture("nginx.jsonl"), "--into", address});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.err.find("vhost_combined.log: vhost_combined; "), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("nginx.jsonl: json)"), std::string::npos) << read.err;
    // Five hits come from the first log and four from the second, whose fourth line is the one not
    // understood. Its number is not given to the next hit, so the last row expected below has
    // source_line 5.
    EXPECT_NE(read.err.find("9 records added"), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("1 line not understood"), std::string::npos) << read.err;
    // Descending order of the file puts vhost_combined.log before nginx.jsonl. The offset is in
    // minutes, -300 being five hours behind UTC. Time served is in microseconds, with -1 where the
    // log does not give it, so that it differs from a time of 0.
    EXPECT_EQ(server.query("SELECT virtual_host, time_served_us, utc_offset, toString(time_utc), protocol, source_line "
                           "FROM web.hits ORDER BY source_file DESC, source_line FORMAT TabSeparated"),
              "shop.example\t-1\t60\t2004-01-05 22:50:00\tHTTP/1.1\t1\n"
              "shop.example\t-1\t60\t2004-01-05 22:50:05\tHTTP/1.1\t2\n"
              "blog.example\t-1\t60\t2004-01-05 23:10:00\tHTTP/1.0\t3\n"
              "blog.example\t-1\t60\t2004-01-05 23:12:00\tHTTP/2.0\t4\n"
              "shop.example\t-1\t60\t2004-01-05 23:20:00\tHTTP/1.1\t5\n"
              "api.example\t10000\t60\t2024-01-05 12:55:36\tHTTP/1.1\t1\n"
              "api.example\t250000\t60\t2024-01-05 12:55:40\tHTTP/1.1\t2\n"
              "www.example\t1500000\t-300\t2024-01-05 13:00:00\tHTTP/2.0\t3\n"
              "caddy.example\t2500\t0\t2024-01-05 12:55:36\t\t5\n");
    // The logs are read again into a table each, because web.hits holds both and could not match
    // the view of one. Built from string literals, both pairs have the type of two const char
    // pointers, as the list in the loop needs.
    for (const auto& [log, table] : {std::pair{"vhost_combined.log", "web.vhosts"}, std::pair{"nginx.jsonl", "web.json"}}) {
        ASSERT_EQ(sandbox.run({"read", fixture(log), "--into", server.address(table)}).status, 0);
        const std::vector<std::vector<std::string>> views = {
            {"--view", "Default Records"},
            {"--view", "File Summary"},
            {"--view", "Total Summary"},
            {"--type", "summary", "--columns", "Virtual Host,File", "--totals"},
            {"--view", "File Summary", "--include-hosts", "shop.example,www.example"},
            {"--type", "summary", "--columns", "Virtual Host", "--exclude-hosts", "api.example,blog.example"},
            {"--type", "summary", "--columns", "Virtual Host,Time Served,Most Time Served", "--totals"},
            {"--type", "record", "--columns", "File,Virtual Host,Time Served"},
            {"--type", "visits", "--columns", "Entry Page,Time Served,Most Time Served"},
        };
        for (const auto& view : views) {
            std::vector<std::string> mine{"show", fixture(log), "--format", "tsv"};
            std::vector<std::string> theirs{"show", server.address(table), "--format", "tsv"};
            mine.insert(mine.end(), view.begin(), view.end());
            theirs.insert(theirs.end(), view.begin(), view.end());
            const CliRun local = sandbox.run(mine);
            const CliRun remote = sandbox.run(theirs);
            ASSERT_EQ(local.status, 0) << local.err;
            ASSERT_EQ(remote.status, 0) << remote.err;
            EXPECT_EQ(remote.out, local.out) << log << ", " << view[1] << " " << view.back();
            EXPECT_GT(lines(local.out).size(), 1u) << log << ", " << view[1] << " " << view.back();
        }
    }
}

// A W3C log's header says how the lines after it read, so its lines go in
// order on one thread, across batches too; a header change part-way holds.
TEST_F(WarehouseTest, AW3cLogIsReadInOrderAcrossBatches) {
    sandbox.write("iis.log",
                  "#Software: Microsoft Internet Information Services 10.0\n"
                  "#Fields: date time c-ip cs-method cs-uri-stem sc-status sc-bytes time-taken\n"
                  "2024-01-05 12:55:36 10.0.0.1 GET /a 200 99 15\n"
                  "2024-01-05 12:55:37 10.0.0.2 GET /b 404 0 2\n"
                  "2024-01-05 12:55:38 10.0.0.3 POST /c 200 7 1\n"
                  "#Fields: time date cs-host c-ip cs-uri-stem sc-status cs(User-Agent)\n"
                  "23:00:01 2024-01-06 h.example 10.0.0.9 /y 304 Mozilla/5.0+(X11)\n"
                  "23:00:02 2024-01-06 h.example 10.0.0.9 /z 200 Mozilla/5.0+(X11)\n");
    setenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS", "2", 1);
    const CliRun read = sandbox.run({"read", sandbox.path("iis.log"), "--into", server.address("web.hits")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.err.find("(w3c)"), std::string::npos) << read.err;
    // Header lines count as lines, so the hits are numbered 3 to 5 and 7 to 8. A time-taken of 15
    // milliseconds is held as 15000 microseconds. The second header has no such field, which gives
    // -1, and puts the time before the date.
    EXPECT_EQ(server.query("SELECT source_line, client_address, file, code, virtual_host, time_served_us, user_agent "
                           "FROM web.hits ORDER BY source_line FORMAT TabSeparated"),
              "3\t10.0.0.1\t/a\t200\t\t15000\t\n"
              "4\t10.0.0.2\t/b\t404\t\t2000\t\n"
              "5\t10.0.0.3\t/c\t200\t\t1000\t\n"
              "7\t10.0.0.9\t/y\t304\th.example\t-1\tMozilla/5.0+(X11)\n"
              "8\t10.0.0.9\t/z\t200\th.example\t-1\tMozilla/5.0+(X11)\n");
}

// The CREATE TABLE of a table of hits made before the virtual host and
// time served, with `extra` after its columns.
std::string tableBeforeLayouts(const std::string& table, const std::string& extra = {}) {
    std::string sql = "CREATE TABLE " + table + " (";
    for (const warehouse::HitColumn& column : warehouse::hitColumns()) {
        // Columns that have an addedDefault are the ones a read can add to an existing table.
        // Leaving them out gives the table as it was before them.
        if (column.addedDefault) continue;
        sql += std::string(column.name) + " " + column.clickHouseType + ", ";
    }
    // Takes off the last comma and space, so `extra` has to bring its own, as in ", note String".
    // At least one column must have been written, or this would cut off the opening bracket.
    sql.resize(sql.size() - 2);
    return sql + extra + ") ENGINE = MergeTree() PARTITION BY toYYYYMM(time) ORDER BY (time, file)";
}

TEST_F(WarehouseTest, ATableMadeBeforeTheLayoutColumnsGetsThemAndKeepsItsHits) {
    server.query(tableBeforeLayouts("web.old"));
    // The hit names only two columns and the others get the defaults of their types. Its
    // source_file tells it apart from the hits read later.
    server.query("INSERT INTO web.old (client_address, source_file) VALUES ('10.1.1.1', 'before.log')");
    // Until a read adds them, views that need none of them work and one that
    // needs them names what is missing.
    EXPECT_EQ(sandbox.run({"show", server.address("web.old"), "--view", "File Summary"}).status, 0);
    // Show only reads: it reports the missing column and leaves the table as it is. The columns
    // are added by the read below.
    const CliRun before =
        sandbox.run({"show", server.address("web.old"), "--type", "summary", "--columns", "File,Time Served"});
    EXPECT_EQ(before.status, 2);
    EXPECT_NE(before.err.find("time_served_us"), std::string::npos) << before.err;
    const CliRun read = sandbox.run({"read", fixture("vhost_combined.log"), "--into", server.address("web.old")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.err.find("Added the columns virtual_host, time_served_us, agent_class, country, country_name to "
                            "web.old (the hits it held before have an empty virtual host, no time served, no agent "
                            "class, no country, no country name)"),
              std::string::npos)
        << read.err;
    // The old hit is still there, with an empty virtual host and -1 for no time served, beside the
    // five new ones, two of blog.example and three of shop.example.
    EXPECT_EQ(server.query("SELECT source_file = 'before.log', virtual_host, time_served_us, count() FROM web.old "
                           "GROUP BY source_file, virtual_host, time_served_us ORDER BY source_file, virtual_host FORMAT TabSeparated"),
              "0\tblog.example\t-1\t2\n0\tshop.example\t-1\t3\n1\t\t-1\t1\n");
    // The columns are in place by now, so a second read must not announce them again.
    const CliRun again = sandbox.run({"read", fixture("vhost_combined.log"), "--into", server.address("web.old")});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.find("Added the columns"), std::string::npos) << again.err;

    // Any other difference is refused, named, and nothing is added.
    server.query(tableBeforeLayouts("web.other", ", note String"));
    const CliRun refused = sandbox.run({"read", fixture("combined.log"), "--into", server.address("web.other")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("not a table of hits: column note is not one of the hit columns; no column "
                               "virtual_host, time_served_us, agent_class, country, country_name"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(server.query("SELECT count() FROM system.columns WHERE database = 'web' AND table = 'other' AND "
                           "name = 'virtual_host'"),
              "0\n");
}

TEST_F(WarehouseTest, LogTextArrivesByteForByte) {
    // Each field holds what could end a TSV value, a string literal or a
    // terminal line: backslashes, quotes, tabs, escapes, bytes that are not UTF-8, SQL.
    const std::string file = "/a\\b'c\\t%00;x.html";
    const std::string referrer = "http://evil.example/'); DROP TABLE web.hits; --\\\x1b[31m\xff\xfe";
    // The byte C3 opens a two-byte UTF-8 character that 28 cannot continue, and \N is how
    // ClickHouse's TabSeparated format writes NULL. The text must arrive as those bytes and not as
    // a replacement character or a missing value.
    const std::string agent = std::string("Moz\tilla \x01\x7f \xc3\x28 \\N \\x41", 20);
    // None of the three fields holds a double quote, so where each one ends in the line is beyond
    // doubt. The zone -0530 is 330 minutes behind UTC, which makes 10:00 the 15:30 expected below.
    const std::string line = "10.0.0.1 - - [05/Jan/2004:10:00:00 -0530] \"POST " + file + " HTTP/1.0\" 500 12 \"" +
                             referrer + "\" \"" + agent + "\"\n";
    sandbox.write("hostile.log", line);
    const CliRun read = sandbox.run({"read", sandbox.path("hostile.log"), "--into", server.address("web.hits")});
    ASSERT_EQ(read.status, 0) << read.err;
    // Both sides are compared in hex, so that the escaping of the server's own output cannot blur
    // a difference. The loop variable is unsigned because a negative char would print as more than
    // two digits; the buffer holds two and the terminator.
    const auto hex = [](const std::string& text) {
        std::string out;
        char buf[3];
        for (const unsigned char c : text) {
            std::snprintf(buf, sizeof buf, "%02X", c);
            out += buf;
        }
        return out;
    };
    EXPECT_EQ(server.query("SELECT hex(file), hex(referrer), hex(user_agent), utc_offset, toString(time_utc), "
                           "request_type, protocol FROM web.hits FORMAT TabSeparated"),
              hex(file) + "\t" + hex(referrer) + "\t" + hex(agent) + "\t-330\t2004-01-05 15:30:00\tPOST\tHTTP/1.0\n");
    EXPECT_EQ(server.query("EXISTS TABLE web.hits"), "1\n");
}

TEST_F(WarehouseTest, AServerThatIsDownOrRefusesEndsWithStatusTwo) {
    // The lambda keeps the wrong password next to the one command meant to use it. The right one
    // is set again below, since the next read has to get past the login to reach the check of the
    // columns.
    const CliRun wrongPassword = [&] {
        setenv("TRAWLEX_CLICKHOUSE_PASSWORD", "not-the-password", 1);
        return sandbox.run({"read", fixture("combined.log"), "--into", server.address("web.hits")});
    }();
    EXPECT_EQ(wrongPassword.status, 2);
    EXPECT_NE(wrongPassword.err.find("refused"), std::string::npos) << wrongPassword.err;
    // The error may say that the login was refused, but must not repeat the password that was
    // tried.
    EXPECT_EQ(wrongPassword.err.find("not-the-password"), std::string::npos);
    setenv("TRAWLEX_CLICKHOUSE_PASSWORD", ClickHouseServer::Password, 1);

    // The columns time and file match the names of hit columns, but client_address is missing and
    // is not one that a read adds to an old table, so the read is refused.
    server.query("CREATE TABLE web.other (time DateTime, file String) ENGINE = Memory");
    const CliRun otherSchema = sandbox.run({"read", fixture("combined.log"), "--into", server.address("web.other")});
    EXPECT_EQ(otherSchema.status, 2);
    EXPECT_NE(otherSchema.err.find("no column client_address"), std::string::npos) << otherSchema.err;

    server.stop();
    const CliRun read = sandbox.run({"read", fixture("combined.log"), "--into", server.address("web.hits")});
    EXPECT_EQ(read.status, 2);
    EXPECT_NE(read.err.find("cannot reach ClickHouse at 127.0.0.1:" + std::to_string(server.httpPort())),
              std::string::npos)
        << read.err;
    const CliRun show = sandbox.run({"show", server.address("web.hits"), "--view", "File Summary"});
    EXPECT_EQ(show.status, 2);
    EXPECT_NE(show.err.find("cannot reach ClickHouse"), std::string::npos) << show.err;
}

TEST_F(WarehouseTest, AServerKilledDuringAReadLeavesNothingToCountTwice) {
    // The log has 40413 lines, at least 41 batches of 1000, so that the read is still busy when
    // the server is killed after about three of them.
    sandbox.write("long.log", variedLog(40000));
    setenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS", "1000", 1);
    const std::string address = server.address("web.hits");
    const int reader = sandbox.start({"read", sandbox.path("long.log"), "--into", address});
    // Killed once some batches are held and the read is still going.
    for (int tries = 0; tries < 2000; ++tries) {
        // The first counts can fail because the read has not made the table yet. Such a failure
        // only means trying again. After 2000 tries the loop gives up and the server is killed all
        // the same.
        try {
            if (count("web.hits") >= 3000) break;
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server.kill();
    const CliRun failed = sandbox.finish(reader);
    // Guards the test itself: a read that finished before the kill ends with status 0, and
    // everything after this would then prove nothing.
    ASSERT_EQ(failed.status, 2) << "the read ended before the server was killed: " << failed.err;
    EXPECT_NE(failed.err.find("run the same command again"), std::string::npos) << failed.err;

    // The server starts again with the rows it held, as the check that held is above 0 shows. The
    // second read thus has to fill in what is missing around batches already there.
    server.start();
    const uint64_t held = count("web.hits");
    const CliRun rerun = sandbox.run({"read", sandbox.path("long.log"), "--into", address});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    const CliRun local = sandbox.run({"show", sandbox.path("long.log"), "--view", "Total Summary", "--format", "tsv"});
    EXPECT_GT(held, 0u);
    // Equal totals show that no hit is missing or doubled against the log. The line number alone
    // is enough for the check below, as only one file was read.
    EXPECT_EQ(sandbox.run({"show", address, "--view", "Total Summary", "--format", "tsv"}).out, local.out);
    EXPECT_EQ(server.query("SELECT count() FROM (SELECT DISTINCT source_line FROM web.hits)"),
              server.query("SELECT count() FROM web.hits"));
}

TEST(WarehouseHttps, ATableIsReadAndShownOverHttpsWithTheCertificateChecked) {
    CLICKHOUSE_OR_SKIP();
    ScratchFolder keys;
    const std::string certificate = keys.file("cert.pem");
    const std::string key = keys.file("key.pem");
    // The client connects to an IP address, so the certificate has to name that address in its
    // subjectAltName. It is signed with its own key, which lets the same file serve as the CA file
    // further down.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + certificate +
                             " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
    ClickHouseServer server;
    // The certificate has to be set before the server starts. This test therefore builds its own
    // server and does not use the fixture, whose SetUp starts one at once.
    server.httpsWith(certificate, key);
    server.start();
    server.query("CREATE DATABASE web");
    CliSandbox sandbox;
    const std::string address = "clickhouses://127.0.0.1:" + std::to_string(server.httpsPort()) + "/web.hits";
    // Without the certificate trusted, the server is refused.
    const CliRun untrusted = sandbox.run({"read", fixture("combined.log"), "--into", address});
    EXPECT_EQ(untrusted.status, 2);
    EXPECT_NE(untrusted.err.find("cannot reach ClickHouse"), std::string::npos) << untrusted.err;
    setenv("TRAWLEX_CLICKHOUSE_CA_FILE", certificate.c_str(), 1);
    const CliRun read = sandbox.run({"read", fixture("combined.log"), "--into", address});
    // Both commands run before the variable is unset and the results are checked only after that,
    // so a failed ASSERT cannot leave the CA file set for later tests.
    const CliRun show = sandbox.run({"show", address, "--view", "File Summary", "--format", "csv"});
    unsetenv("TRAWLEX_CLICKHOUSE_CA_FILE");
    ASSERT_EQ(read.status, 0) << read.err;
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, sandbox.run({"show", fixture("combined.log"), "--view", "File Summary", "--format", "csv"}).out);
}

TEST(WarehouseTimeout, AServerThatNeverAnswersIsReportedAfterTheTimeout) {
    // A socket that takes connections and never answers them.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system pick a free one at bind. The call to getsockname
    // then writes the chosen port back into `address`, from which the URL is built.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A listening socket is enough: the system completes connections by itself, without a call to
    // accept. The command therefore gets its connection and then waits in vain, which tests the
    // wait for an answer and not the connecting.
    ASSERT_EQ(listen(s, 4), 0);
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&address), &size), 0);
    setenv("TRAWLEX_CLICKHOUSE_TIMEOUT", "1", 1);
    CliSandbox sandbox;
    const CliRun run = sandbox.run({"show", "clickhouse://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/web.hits"});
    unsetenv("TRAWLEX_CLICKHOUSE_TIMEOUT");
    close(s);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("did not answer in time"), std::string::npos) << run.err;
}

TEST(WarehouseShards, ADistributedTableOverTwoServersAnswersAsOneTable) {
    CLICKHOUSE_OR_SKIP();
    ClickHouseServer first;
    ClickHouseServer second;
    // Each server is told the ports of both before either starts, so each knows the whole cluster.
    first.shardsWith({first.tcpPort(), second.tcpPort()});
    second.shardsWith({first.tcpPort(), second.tcpPort()});
    first.start();
    second.start();
    warehouse::WarehouseAddress local;
    local.database = "web";
    local.table = "hits_local";
    for (ClickHouseServer* server : {&first, &second}) {
        server->query("CREATE DATABASE web");
        // The statement comes from the program's own createTableSql, so the shards have the
        // columns a read expects. The Distributed table copies them from hits_local.
        server->query(warehouse::createTableSql(local));
    }
    // A whole batch goes to one shard, so each batch is held whole or not at all there too.
    first.query("CREATE TABLE web.hits AS web.hits_local ENGINE = Distributed(shards, web, hits_local, "
                "sipHash64(source_file, batch_first_line))");
    CliSandbox sandbox;
    sandbox.write("varied.log", variedLog(3000));
    const std::string log = sandbox.path("varied.log");
    // At least eleven batches of 300 are made from the 3031 lines, so that the hash has enough of
    // them to give both shards a share, as checked after the read.
    setenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS", "300", 1);
    unsetenv("TRAWLEX_CLICKHOUSE_USER");
    unsetenv("TRAWLEX_CLICKHOUSE_PASSWORD");
    // With insert_distributed_sync (the test servers' profile) the INSERT
    // answers once the shards hold the rows.
    const CliRun read = sandbox.run({"read", log, "--into", first.address("web.hits")});
    unsetenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS");
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(first.query("SELECT count() FROM web.hits_local"), "0\n");
    EXPECT_NE(second.query("SELECT count() FROM web.hits_local"), "0\n");
    for (const auto& view : ViewsCompared) {
        std::vector<std::string> mine{"show", log, "--format", "tsv", "--totals"};
        std::vector<std::string> theirs{"show", first.address("web.hits"), "--format", "tsv", "--totals"};
        mine.insert(mine.end(), view.begin(), view.end());
        theirs.insert(theirs.end(), view.begin(), view.end());
        const CliRun remote = sandbox.run(theirs);
        ASSERT_EQ(remote.status, 0) << remote.err;
        EXPECT_EQ(remote.out, sandbox.run(mine).out) << view[1];
    }
    // A re-read through the Distributed table adds nothing either.
    const CliRun again = sandbox.run({"read", log, "--into", first.address("web.hits")});
    EXPECT_NE(again.err.find(" 0 records added"), std::string::npos) << again.err;
}

// A Distributed table made before the layout columns: what to run on the
// shards is named, nothing is changed; once run, the read goes in.
TEST(WarehouseShards, ADistributedTableMadeBeforeTheLayoutColumnsNamesWhatToRunOnItsShards) {
    CLICKHOUSE_OR_SKIP();
    ClickHouseServer server;
    server.shardsWith({server.tcpPort()});
    server.start();
    server.query("CREATE DATABASE web");
    server.query(tableBeforeLayouts("web.hits_local"));
    // Made as a copy of hits_local, the Distributed table lacks the layout columns as well, so
    // both tables need an ALTER. With a single shard, rand() sends every row to the same place.
    server.query("CREATE TABLE web.hits AS web.hits_local ENGINE = Distributed(shards, web, hits_local, rand())");
    unsetenv("TRAWLEX_CLICKHOUSE_USER");
    unsetenv("TRAWLEX_CLICKHOUSE_PASSWORD");
    CliSandbox sandbox;
    const CliRun refused = sandbox.run({"read", fixture("vhost_combined.log"), "--into", server.address("web.hits")});
    EXPECT_EQ(refused.status, 2);
    // Each column is placed after the one added just before it, so the order of the clauses
    // matters. The shards come first in the message because the Distributed table passes its
    // columns on to them.
    const std::string shards =
        "ALTER TABLE web.hits_local ADD COLUMN virtual_host String DEFAULT '' AFTER is_page, "
        "ADD COLUMN time_served_us Int32 DEFAULT -1 AFTER virtual_host, "
        "ADD COLUMN agent_class String DEFAULT '' AFTER time_served_us, "
        "ADD COLUMN country String DEFAULT '' AFTER agent_class, "
        "ADD COLUMN country_name String DEFAULT '' AFTER country";
    const std::string here =
        "ALTER TABLE web.hits ADD COLUMN virtual_host String DEFAULT '' AFTER is_page, "
        "ADD COLUMN time_served_us Int32 DEFAULT -1 AFTER virtual_host, "
        "ADD COLUMN agent_class String DEFAULT '' AFTER time_served_us, "
        "ADD COLUMN country String DEFAULT '' AFTER agent_class, "
        "ADD COLUMN country_name String DEFAULT '' AFTER country";
    EXPECT_NE(refused.err.find("on every shard of cluster shards run " + shards + ", then here " + here),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(server.query("SELECT count() FROM web.hits_local"), "0\n");
    // The two statements expected in the message are run word for word, which shows that an
    // operator can paste them as they are.
    server.query(shards);
    server.query(here);
    const CliRun read = sandbox.run({"read", fixture("vhost_combined.log"), "--into", server.address("web.hits")});
    ASSERT_EQ(read.status, 0) << read.err;
    // The read goes through web.hits but the rows are counted on the shard: the five hits of the
    // log with their two virtual hosts, shop.example and blog.example.
    EXPECT_EQ(server.query("SELECT count(), uniqExact(virtual_host) FROM web.hits_local FORMAT TabSeparated"), "5\t2\n");
}

}  // namespace
}  // namespace trawlex::testing
