// End to end: `trawlex-cli show` prints the rows of a view as the main list does.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/FixtureDatabase.h"
#include "core/StatusText.h"

namespace trawlex::testing {
namespace {

// Runs `show` and compares its output, mostly whole, with text worked out by hand. Most tests use
// the fixture database of seven hits on 5 and 6 January 2004, through show() for the form asked
// for and csv() for plain rows. The others write a log of their own into the sandbox, for sums
// beyond 32 bits or for file names with control characters, and show it directly or through a
// database read from it. The same seven hits stand behind most expected tables, so a change to
// that log changes them together.
class ShowCommand : public FixtureDatabase {};

TEST_F(ShowCommand, ShowsTheTotalSummaryAsATableByDefault) {
    // 7 hits over two days: days 2, months 2 x (1/31 in single precision).
    const CliRun run = show({});
    EXPECT_EQ(run.status, 0);
    // Averages of hits lose their fraction, while KBytes are rounded: 7 hits over 2 days print 3,
    // but 5,800 / 1024 = 5.66 KBytes print 6, and half of that, 2.83, prints 3. Files is 5 because
    // the 304 and the 404 are not counted; Pages is 5 because /index.html and /news.html are
    // counted whatever their code.
    EXPECT_EQ(run.out,
              "Description  Hits  Total KBytes  Monthly Av Hits  Monthly Av KBytes  Daily Av Hits  Daily Av KBytes\n"
              "-----------  ----  ------------  ---------------  -----------------  -------------  ---------------\n"
              "       Hits     7             6              108                 88              3                3\n"
              "      Files     5             6               77                 88              2                3\n"
              "     Images     1             0               15                  8              0                0\n"
              "      Pages     5             5               77                 76              2                2\n"
              "     Visits     4             0               62                  0              2                0\n");
}

TEST_F(ShowCommand, SummaryTablesEndWithTheTotalsRow) {
    // Rows with equal hits share an Order, here 3, and are listed by name. Order has no total, so
    // its cell in the last row stays blank.
    EXPECT_EQ(show({"--view", "File Summary"}).out,
              "File         Hits  Order  Bytes\n"
              "-----------  ----  -----  -----\n"
              "/index.html     3      1  1,000\n"
              "/news.html      2      2  4,000\n"
              "/logo.gif       1      3    500\n"
              "/style.css      1      3    300\n"
              "-----------  ----  -----  -----\n"
              "                7         5,800\n");
}

TEST_F(ShowCommand, ADayWithoutHitsEndsWithItsTotalsOfZeros) {
    // 04/01/04 is the day before the log; the ISO form names the same day.
    for (const char* day : {"04/01/04", "2004-01-04"}) {
        // Both ends of the range belong to it, so the same day twice means that whole day. With no
        // rows, the rule under the headings and the rule above the totals meet.
        EXPECT_EQ(show({"--view", "File Summary", "--from", day, "--to", day}).out,
                  "File  Hits  Order  Bytes\n"
                  "----  ----  -----  -----\n"
                  "----  ----  -----  -----\n"
                  "         0             0\n")
            << day;
    }
    // CSV prints the totals only when asked, and a column without a total leaves an empty cell:
    // File and Order here.
    EXPECT_EQ(show({"--view", "File Summary", "--from", "2004-01-04", "--to", "2004-01-04", "--format", "csv",
                    "--totals"})
                  .out,
              "File,Hits,Order,Bytes\n,0,,0\n");
    // The same day in ISO form with a time gives what the date order gives.
    EXPECT_EQ(show({"--type", "record", "--from", "2004-01-06T01:00", "--to", "2004-01-06 08:00"}).out,
              show({"--type", "record", "--from", "06/01/04 01:00", "--to", "06/01/04 08:00"}).out);
}

TEST_F(ShowCommand, PrintsEveryDefaultViewAsTheListShowsIt) {
    const struct {
        std::vector<std::string> args;
        std::string csv;
    } cases[] = {
        {{"--type", "record"},
         "Date,File,Referrer,Code,Bytes\n"
         "05/01/04-23:50:00,/index.html,http://www.google.com/search?q=web+log%20tools&hl=en,200,1000\n"
         "05/01/04-23:50:05,/logo.gif,http://www.example.com/index.html,200,500\n"
         "05/01/04-23:55:00,/news.html,-,200,2000\n"
         "06/01/04-00:10:00,/news.html,http://www.example.com/index.html,200,2000\n"
         "06/01/04-01:00:00,/index.html,http://search.yahoo.com/search?p=trawlex%21,304,0\n"
         "06/01/04-08:00:00,/index.html,http://www.example.com/,404,0\n"
         "06/01/04-08:00:01,/style.css,http://www.example.com/index.html,200,300\n"},
        {{"--type", "summary", "--view", "Domain Referrer Summary"},
         "Referrer Domain,Hits,Order,Bytes\n"
         "www.example.com,4,1,2800\n"
         "'- (no referrer),1,2,2000\n"
         "search.yahoo.com,1,2,0\n"
         "www.google.com,1,2,1000\n"},
        {{"--view", "Domain Summary by File"},
         "File,Referrer Domain,Hits,Order,Bytes\n"
         "/index.html,search.yahoo.com,1,1,0\n"
         "/index.html,www.example.com,1,1,0\n"
         "/index.html,www.google.com,1,1,1000\n"
         "/logo.gif,www.example.com,1,1,500\n"
         "/news.html,'- (no referrer),1,1,2000\n"
         "/news.html,www.example.com,1,1,2000\n"
         "/style.css,www.example.com,1,1,300\n"},
        // Four visits: 10.0.0.1 stays across midnight (20 minutes), 10.0.0.2
        // comes back after 65 minutes, 10.0.0.3 once; the image and the
        // style sheet are no pages.
        {{"--type", "visits"},
         "Entry Page,Hits,Order\n"
         "/index.html,3,1\n"
         "/news.html,1,2\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csv(c.args), c.csv) << c.args.back();
    }
}

// The same log is given by path and then as "-", which takes it from standard input; both must
// match what the stored database shows.
TEST_F(ShowCommand, ALogIsReadIntoANewBookFirst) {
    const std::vector<std::string> fileSummary{"--view", "File Summary", "--format", "csv"};
    std::vector<std::string> args{"show", fixture("combined.log")};
    args.insert(args.end(), fileSummary.begin(), fileSummary.end());
    const CliRun fromLog = sandbox.run(args);
    EXPECT_EQ(fromLog.status, 0);
    EXPECT_EQ(fromLog.out, csv({"--view", "File Summary"}));
    // args[1] is the input's place, right after "show"; the view and format options behind it stay
    // as they are.
    args[1] = "-";
    const CliRun piped = sandbox.run(args, fixture("combined.log"));
    EXPECT_EQ(piped.out, fromLog.out);
}

// 5,000 downloads of 1 MiB: every sum of bytes the command prints is the
// true one, 5,242,880,000, not that sum wrapped at 4 GiB (947,912,704).
TEST_F(ShowCommand, ByteSumsBeyondFourGibibytesArePrintedWhole) {
    std::string log;
    // One hit a second from 00:00:00; the last, i = 4999, falls at 01:23:19, so the hits stay
    // within one day.
    for (int i = 0; i < 5000; ++i) {
        char when[32];
        std::snprintf(when, sizeof when, "05/Jan/2004:%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60);
        log += std::string("10.0.0.1 - - [") + when + " +0000] \"GET /big.iso HTTP/1.1\" 200 1048576 \"-\" \"A\"\n";
    }
    // This size lies between the wrapped sum, 947,912,704, and the true one. Sorting by a wrapped
    // sum would therefore put /other.iso first, and the order of the rows shows the error as well
    // as the figure.
    log += "10.0.0.2 - - [06/Jan/2004:10:00:00 +0000] \"GET /other.iso HTTP/1.1\" 200 1000000000 \"-\" \"A\"\n";
    sandbox.write("downloads.log", log);
    const std::string big = sandbox.path("big.twx");
    ASSERT_EQ(sandbox.run({"read", sandbox.path("downloads.log"), "--db", big}).status, 0);

    const CliRun bySize = sandbox.run({"show", big, "--view", "File Summary", "--sort", "Bytes", "--format", "csv"});
    EXPECT_EQ(bySize.out,
              "File,Hits,Order,Bytes\n"
              "/big.iso,5000,1,5242880000\n"
              "/other.iso,1,2,1000000000\n");
    const CliRun table = sandbox.run({"show", big, "--view", "File Summary"});
    const std::string totals = lines(table.out).back();  // the totals row
    // The blanks on both sides make sure that 5,001 is a whole cell and not the end or the start
    // of a longer number.
    EXPECT_NE(totals.find(" 5,001 "), std::string::npos) << totals;
    EXPECT_NE(totals.find(" 6,242,880,000"), std::string::npos) << totals;
    const CliRun total = sandbox.run({"show", big, "--format", "csv"});
    ASSERT_GE(lines(total.out).size(), 2u);
    EXPECT_EQ(lines(total.out)[1].substr(0, 20), "Hits,5001,6096562.5,");  // KBytes: 6,242,880,000 / 1024
}

// A key given with --sort moves to the front in its own direction: Bytes runs from the largest
// down, File and Code upwards. The view's other keys still settle ties. --reverse turns the whole
// order round, ties included, so /style.css comes before /logo.gif although both have one hit.
TEST_F(ShowCommand, SortKeysGoToTheFrontOfTheViewsOrder) {
    const std::vector<std::string> fileSummary{"--view", "File Summary"};
    const std::vector<std::string> records{"--type", "record"};
    const struct {
        std::vector<std::string> view;
        std::vector<std::string> sort;
        std::vector<std::string> files;
    } cases[] = {
        {fileSummary, {}, {"/index.html", "/news.html", "/logo.gif", "/style.css"}},
        {fileSummary, {"--sort", "Bytes"}, {"/news.html", "/index.html", "/logo.gif", "/style.css"}},
        {fileSummary, {"--sort", "bytes", "--reverse"}, {"/style.css", "/logo.gif", "/index.html", "/news.html"}},
        {fileSummary, {"--sort", "File"}, {"/index.html", "/logo.gif", "/news.html", "/style.css"}},
        {fileSummary, {"--reverse"}, {"/style.css", "/logo.gif", "/news.html", "/index.html"}},
        // Codes in ascending order, the hits of one code by bytes, largest first.
        {records,
         {"--sort", "Code", "--sort", "Bytes"},
         {"/news.html", "/news.html", "/index.html", "/logo.gif", "/style.css", "/index.html", "/index.html"}},
        // The same keys as one list.
        {records,
         {"--sort", "Code,Bytes"},
         {"/news.html", "/news.html", "/index.html", "/logo.gif", "/style.css", "/index.html", "/index.html"}},
        // Code alone: the rest of the view's keys (Date first) order each code's hits.
        {records,
         {"--sort", "Code"},
         {"/index.html", "/logo.gif", "/news.html", "/news.html", "/style.css", "/index.html", "/index.html"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.view;
        args.insert(args.end(), c.sort.begin(), c.sort.end());
        // Records begin with the date, so the file is their second column; in File Summary it is
        // the first.
        const std::size_t fileColumn = c.view == records ? 1 : 0;
        std::vector<std::string> files;
        for (const std::string& line : lines(csv(args))) {
            std::size_t start = 0;
            // Skips one comma for each column before the file. Splitting at bare commas is enough
            // here because neither the dates nor the file names contain any.
            for (std::size_t k = 0; k < fileColumn; ++k) {
                start = line.find(',', start) + 1;
            }
            files.push_back(line.substr(start, line.find(',', start) - start));
        }
        // The heading line went through the same cutting and left "File" as the first entry.
        files.erase(files.begin());  // the headings
        EXPECT_EQ(files, c.files) << (c.sort.empty() ? "view order" : c.sort.back());
    }
}

TEST_F(ShowCommand, LimitShortensTheRowsButNotTheTotals) {
    // The two rows shown add up to 5 hits and 5,000 bytes, but the totals still cover all seven
    // hits: 7 and 5,800.
    EXPECT_EQ(csv({"--view", "File Summary", "--limit", "2", "--totals"}),
              "File,Hits,Order,Bytes\n"
              "/index.html,3,1,1000\n"
              "/news.html,2,2,4000\n"
              ",7,,5800\n");
    // A limit of 0 means no rows at all, not an unlimited list.
    EXPECT_EQ(csv({"--view", "File Summary", "--limit", "0"}), "File,Hits,Order,Bytes\n");
}

TEST_F(ShowCommand, TsvAndJsonCarryTheSameCells) {
    // The tabs around the 4 keep the totals in their columns: the cells for Entry Page and Order
    // are empty but present.
    EXPECT_EQ(show({"--type", "visits", "--format", "tsv", "--totals"}).out,
              "Entry Page\tHits\tOrder\n"
              "/index.html\t3\t1\n"
              "/news.html\t1\t2\n"
              "\t4\t\n");
    // JSON carries the totals without --totals, and leaves out a column that has none instead of
    // writing it empty. Counts are numbers, not strings.
    EXPECT_EQ(show({"--type", "visits", "--format", "json"}).out,
              "{\n"
              "  \"rows\": [\n"
              "    {\"Entry Page\": \"/index.html\", \"Hits\": 3, \"Order\": 1},\n"
              "    {\"Entry Page\": \"/news.html\", \"Hits\": 1, \"Order\": 2}\n"
              "  ],\n"
              "  \"totals\": {\"Hits\": 4}\n"
              "}\n");
}

TEST_F(ShowCommand, DomainResolutionChangesTheReferrerDomains) {
    const struct {
        const char* level;
        std::string csv;
    } cases[] = {
        {"1",
         "Referrer Domain,Hits,Order,Bytes\n"
         "example.com,4,1,2800\n"
         "'- (no referrer),1,2,2000\n"
         "google.com,1,2,1000\n"
         "yahoo.com,1,2,0\n"},
        {"2",
         "Referrer Domain,Hits,Order,Bytes\n"
         "example,4,1,2800\n"
         "'- (no referrer),1,2,2000\n"
         "google,1,2,1000\n"
         "yahoo,1,2,0\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csv({"--view", "Domain Referrer Summary", "--domain-resolution", c.level}), c.csv) << c.level;
    }
}

// The first hit is of 5 January 2004: 0 writes day/month/year, 1 year/month/day and 2
// month/day/year.
TEST_F(ShowCommand, DateFormatChangesTheDateColumn) {
    const struct {
        const char* format;
        const char* firstDate;
    } cases[] = {{"0", "05/01/04-23:50:00"}, {"1", "04/01/05-23:50:00"}, {"2", "01/05/04-23:50:00"}};
    for (const auto& c : cases) {
        const std::vector<std::string> rows = lines(csv({"--type", "record", "--date-format", c.format}));
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1].substr(0, rows[1].find(',')), c.firstDate);
    }
}

TEST_F(ShowCommand, PageExtensionsDecideWhatMakesAVisit) {
    // With only style sheets as pages, the one visit is 10.0.0.3's.
    const CliRun run = sandbox.run(
        {"show", fixture("combined.log"), "--type", "visits", "--page-extensions", " css ", "--format", "csv"});
    // The blanks around css do not count. The .html hits are no longer pages, so the visits they
    // made are gone and only the /style.css hit is left to start one.
    EXPECT_EQ(run.out, "Entry Page,Hits,Order\n/style.css,1,1\n");
}

TEST_F(ShowCommand, CodesCanBeShownAsStatusTexts) {
    const std::vector<std::string> rows = lines(csv({"--type", "record", "--codes-as-text", "1"}));
    // The headings and seven hits. In date order the 304 is rows[5] and the 404 is rows[6].
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_NE(rows[5].find("," + statusText(304) + ","), std::string::npos) << rows[5];
    EXPECT_NE(rows[6].find("," + statusText(404) + ","), std::string::npos) << rows[6];
    // Shown as words, the codes are no longer right-aligned.
    const std::vector<std::string> table = lines(show({"--type", "record", "--codes-as-text", "1"}).out);
    const std::size_t column = table[0].find("Code");
    // table[1] is the rule, so table[2] is the first hit, with code 200. Its text must begin
    // exactly under the heading, which only a left-aligned column gives.
    EXPECT_EQ(table[2].substr(column, statusText(200).size()), statusText(200));
}

TEST_F(ShowCommand, ViewsAndFiltersAreNamedExactlyOrWithoutCase) {
    // Naming the view and the filter in lower case must give the same rows as `--type visits` with
    // neither named.
    EXPECT_EQ(csv({"--view", "entry pages", "--filter", "general"}), csv({"--type", "visits"}));
}

// One hit per hostile file name; the names sort as bytes.
std::string hostileLog() {
    // Leading =, - and @ could start a formula; the quote and comma test CSV quoting; \x1b is ESC;
    // \xe9 alone is not valid UTF-8; \xc2\x9b is the C1 control U+009B in valid UTF-8. Every name
    // gets one hit of 10 bytes, so only the names decide the order of the rows.
    const std::string files[] = {"=SUM(1+1)", "-2+3", "/a\"b,c", "/esc\x1b[31mred", "/caf\xe9", "/c1\xc2\x9b", "@x"};
    std::string log;
    for (const std::string& file : files) {
        log += "1.2.3.4 - - [07/Jan/2004:12:00:00 +0000] \"GET " + file + " HTTP/1.1\" 200 10 \"-\" \"UA\"\n";
    }
    return log;
}

TEST_F(ShowCommand, CsvCellsCannotRunAsSpreadsheetFormulas) {
    sandbox.write("hostile.log", hostileLog());
    const CliRun run = sandbox.run({"show", sandbox.path("hostile.log"), "--view", "File Summary", "--format", "csv"});
    EXPECT_EQ(run.out,
              "File,Hits,Order,Bytes\n"
              "'-2+3,1,1,10\n"
              "\"/a\"\"b,c\",1,1,10\n"
              "/c1\\u009b,1,1,10\n"
              "/caf\xe9,1,1,10\n"
              "/esc\\x1b[31mred,1,1,10\n"
              "'=SUM(1+1),1,1,10\n"
              "'@x,1,1,10\n");
}

TEST_F(ShowCommand, JsonStaysValidWhateverTheLogHolds) {
    sandbox.write("hostile.log", hostileLog());
    const std::string log = sandbox.path("hostile.log");
    const CliRun run = sandbox.run({"show", log, "--view", "File Summary", "--format", "json", "--limit", "5"});
    EXPECT_EQ(run.out,
              "{\n"
              "  \"rows\": [\n"
              "    {\"File\": \"-2+3\", \"Hits\": 1, \"Order\": 1, \"Bytes\": 10},\n"
              "    {\"File\": \"/a\\\"b,c\", \"Hits\": 1, \"Order\": 1, \"Bytes\": 10},\n"
              "    {\"File\": \"/c1\\u009b\", \"Hits\": 1, \"Order\": 1, \"Bytes\": 10},\n"
              "    {\"File\": \"/caf\xef\xbf\xbd\", \"Hits\": 1, \"Order\": 1, \"Bytes\": 10},\n"
              "    {\"File\": \"/esc\\u001b[31mred\", \"Hits\": 1, \"Order\": 1, \"Bytes\": 10}\n"
              "  ],\n"
              "  \"totals\": {\"Hits\": 7, \"Bytes\": 70}\n"
              "}\n");
}

TEST_F(ShowCommand, TheTableNeverPassesTerminalControls) {
    sandbox.write("hostile.log", hostileLog());
    const CliRun run = sandbox.run({"show", sandbox.path("hostile.log"), "--view", "File Summary"});
    EXPECT_EQ(run.status, 0);
    for (std::size_t i = 0; i < run.out.size(); ++i) {
        const auto c = static_cast<unsigned char>(run.out[i]);
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F)) << "byte " << int(c) << " at " << i;
        // A C1 control is two bytes in UTF-8, C2 and then 80 to 9F, so the check above, which sees
        // one byte at a time, lets it through.
        if (c == 0xC2 && i + 1 < run.out.size()) {
            EXPECT_FALSE(static_cast<unsigned char>(run.out[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(run.out[i + 1]) <= 0x9F)
                << "C1 control at " << i;
        }
        // No name in this log has a character whose UTF-8 form contains E9, so finding that byte
        // means it was passed on raw.
        EXPECT_NE(c, 0xE9) << "a byte that is not UTF-8 at " << i;
    }
    // The blank after each name shows that the cell ends there, with nothing lost or added behind
    // the escape.
    EXPECT_NE(run.out.find("/esc\\x1b[31mred "), std::string::npos);
    EXPECT_NE(run.out.find("/caf\\xe9 "), std::string::npos);
    EXPECT_NE(run.out.find("/c1\\u009b "), std::string::npos);
}

// Where the bytes at `i` start a control character or a bidirectional
// control, its name; otherwise empty. TAB and LF count only where the form
// itself puts them.
std::string rawControlAt(const std::string& out, std::size_t i, bool tabsAllowed) {
    // Past the end this gives 0, which falls in none of the ranges below, so a sequence cut off by
    // the end of the output is neither read beyond it nor matched.
    const auto at = [&](std::size_t k) { return i + k < out.size() ? static_cast<unsigned char>(out[i + k]) : 0; };
    const unsigned char c = at(0);
    if (c == '\n' || (c == '\t' && tabsAllowed)) return "";
    if (c < 0x20 || c == 0x7F) return "C0 control " + std::to_string(c);
    if (c >= 0x80 && c <= 0x9F) return "C1 byte " + std::to_string(c);  // the loop steps over whole characters
    if (c == 0xC2 && at(1) >= 0x80 && at(1) <= 0x9F) return "C1 control";
    // U+202A to U+202E are E2 80 AA to E2 80 AE in UTF-8; the isolates below, U+2066 to U+2069,
    // are E2 81 A6 to E2 81 A9.
    if (c == 0xE2 && at(1) == 0x80 && at(2) >= 0xAA && at(2) <= 0xAE) return "bidi override";
    if (c == 0xE2 && at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9) return "bidi isolate";
    return "";
}

TEST_F(ShowCommand, NoOutputFormPassesRawControlsOrBidiControls) {
    // ESC, BEL and NUL in the file, a right-to-left override in the referrer
    // and an isolate in the user agent.
    using namespace std::string_literals;
    // The s suffix keeps the text behind the NUL, where a plain literal would end. The literal is
    // broken after \x07 because the b that follows is a hex digit and would be taken into the
    // escape.
    const std::string log = "1.2.3.4 - - [07/Jan/2004:12:00:00 +0000] \"GET /a\x1b]0;pwned\x07" "b\0c HTTP/1.1\" "s +
                            "200 10 \"http://x.example/\xe2\x80\xaetxt.exe\" \"UA \xe2\x81\xa6x\xe2\x81\xa9\"\n";
    sandbox.write("hostile.log", log);
    for (const char* format : {"table", "csv", "tsv", "json"}) {
        const CliRun run = sandbox.run({"show", sandbox.path("hostile.log"), "--type", "record", "--format", format});
        ASSERT_EQ(run.status, 0) << format << ": " << run.err;
        // Without this and the next check, a form that dropped the hit would pass the scan below
        // with nothing to find.
        ASSERT_NE(run.out.find("pwned"), std::string::npos) << format << ": the hostile file is not shown";
        ASSERT_NE(run.out.find("txt.exe"), std::string::npos) << format << ": the hostile referrer is not shown";
        for (std::size_t i = 0; i < run.out.size(); ++i) {
            // Tabs separate the cells of TSV; in the other forms a raw tab counts as a control.
            const std::string raw = rawControlAt(run.out, i, std::string(format) == "tsv");
            EXPECT_EQ(raw, "") << format << ": at byte " << i << " of\n" << run.out;
            // One report per form is enough; going on would only repeat it for later bytes.
            if (!raw.empty()) break;
            const auto lead = static_cast<unsigned char>(run.out[i]);
            // Later bytes of a character can lie between 80 and 9F and would look like C1 bytes. A
            // lead of E2 skips two more, and the loop's own step then lands on the next character.
            if (lead >= 0xC2) i += lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;  // over the rest of the character
        }
    }
}

}  // namespace
}  // namespace trawlex::testing
