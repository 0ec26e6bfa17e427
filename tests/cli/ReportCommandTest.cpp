// End to end: `trawlex-cli report` writes one self-contained, well-formed page
// whose tables hold what `show` prints, and in which no log text becomes
// markup. The page is also loaded in a real browser (headless Chromium).
#include <gtest/gtest.h>

#include <regex>
#include <unistd.h>

#include "cli/CliRunner.h"
#include "cli/ReportPage.h"

namespace trawlex::testing {
namespace {

class ReportCommand : public ::testing::Test {
protected:
    std::string report(const std::string& log, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"report", fixture(log), "-o", page};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return sandbox.read("report.html");
    }
    // The rows of a view as `show` prints them in TSV, totals last.
    std::vector<std::vector<std::string>> shown(const std::string& log, const std::string& view) {
        const CliRun run = sandbox.run({"show", fixture(log), "--view", view, "--format", "tsv", "--totals"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> all = lines(run.out);
        for (std::size_t i = 1; i < all.size(); ++i) rows.push_back(splitTabs(all[i]));
        return rows;
    }

    CliSandbox sandbox;
    const std::string page = sandbox.path("report.html");
};

TEST_F(ReportCommand, WritesOneWellFormedPageThatFetchesNothing) {
    const std::string html = report("combined.log");
    EXPECT_TRUE(isWellFormedXml(page)) << "xmllint refused the page";
    EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"),
              std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    // Every address in the page points inside it.
    const std::regex address(R"((?:src|href)\s*=\s*"([^"]*)\")");
    for (std::sregex_iterator it(html.begin(), html.end(), address), end; it != end; ++it) {
        EXPECT_EQ((*it)[1].str().substr(0, 1), "#") << (*it)[0].str();
    }
    for (const char* heading : {"Total Summary", "File Summary", "Domain Referrer Summary", "Domain Summary by File",
                                "Entry Pages", "Hits per day"}) {
        EXPECT_NE(html.find(std::string("<h2>") + heading + "</h2>"), std::string::npos) << heading;
    }
    EXPECT_EQ(html.find("<h2>Default Records</h2>"), std::string::npos) << "record views only when named";
    EXPECT_NE(html.find("Filter set: <strong>General</strong>"), std::string::npos);
    EXPECT_NE(html.find("Hits from 05/01/2004 to 06/01/2004"), std::string::npos);
}

TEST_F(ReportCommand, TablesHoldTheRowsShowPrintsWithTheirTotals) {
    const std::string html = report("combined.log");
    for (const std::string view : {"File Summary", "Domain Referrer Summary", "Entry Pages"}) {
        const auto expected = shown("combined.log", view);
        const auto table = tableOfSection(html, view);
        ASSERT_EQ(table.size(), expected.size()) << view;
        for (std::size_t r = 0; r < table.size(); ++r) {
            ASSERT_EQ(table[r].size(), expected[r].size()) << view << " row " << r;
            for (std::size_t c = 0; c < table[r].size(); ++c) {
                EXPECT_EQ(comparable(table[r][c]), comparable(expected[r][c]))
                    << view << " row " << r << " column " << c;
            }
        }
    }
}

TEST_F(ReportCommand, RowsCapsEachTableAndSaysHowManyItLeavesOut) {
    const std::string html = report("combined.log", {"--rows", "2", "--view", "File Summary"});
    const auto table = tableOfSection(html, "File Summary");
    const auto all = shown("combined.log", "File Summary");
    ASSERT_EQ(table.size(), 3u) << "two rows and the totals row";
    ASSERT_EQ(table.back().size(), all.back().size());
    for (std::size_t c = 0; c < table.back().size(); ++c) {
        EXPECT_EQ(comparable(table.back()[c]), comparable(all.back()[c])) << "the totals cover every row";
    }
    EXPECT_NE(html.find("The first 2 of 4 rows; 2 more not shown."), std::string::npos);
    EXPECT_EQ(html.find("<h2>Entry Pages</h2>"), std::string::npos) << "only the named views";
}

TEST_F(ReportCommand, ARecordViewIsShownWhenNamed) {
    const std::string html = report("combined.log", {"--view", "Default Records", "--rows", "3"});
    EXPECT_EQ(tableOfSection(html, "Default Records").size(), 4u) << "three rows and the totals row";
    EXPECT_NE(html.find("The first 3 of 7 rows"), std::string::npos);
}

TEST_F(ReportCommand, RefusesWhatItCannotDo) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"report", fixture("combined.log"), "-o", sandbox.path("no/such/folder/r.html")}, 2, "cannot write the report"},
        {{"report", fixture("combined.log"), "-o", sandbox.path("r.html"), "--view", "Nothing Like It"}, -1,
         "no view named 'Nothing Like It'"},
        {{"report", sandbox.path("missing.log"), "-o", sandbox.path("r.html")}, 2, "no such file"},
        {{"report", fixture("combined.log")}, 1, "--output is required"},
        {{"report", fixture("combined.log"), "-o", sandbox.path("r.html"), "--rows", "0"}, 1, "--rows"},
    };
    for (const auto& c : cases) {
        const CliRun run = sandbox.run(c.args);
        if (c.status >= 0) {
            EXPECT_EQ(run.status, c.status) << run.err;
        } else {
            EXPECT_NE(run.status, 0) << run.err;
        }
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("r.html"))) << "a refused report writes nothing";
}

TEST_F(ReportCommand, HitsOverMoreThanAYearAreChartedByMonth) {
    // A bar per day of two years would be thinner than a pixel.
    sandbox.write("years.log",
                  "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\"\n"
                  "10.0.0.1 - - [07/Mar/2006:10:00:00 +0100] \"GET /b.html HTTP/1.1\" 200 1 \"-\" \"x\"\n");
    const CliRun run = sandbox.run({"report", sandbox.path("years.log"), "-o", page});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = sandbox.read("report.html");
    EXPECT_NE(html.find("<h2>Hits per month</h2>"), std::string::npos);
    const std::size_t chart = html.find("<section id=\"daily\">");
    const std::size_t end = html.find("</section>", chart);
    ASSERT_NE(chart, std::string::npos);
    // January 2004 to March 2006: 27 months, two of them with a hit.
    const std::string svg = html.substr(chart, end - chart);
    const std::regex bar(R"re(<rect [^>]*height="(\d+)" fill="#339900")re");
    std::size_t bars = 0;
    std::size_t drawn = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), bar), stop; it != stop; ++it) {
        ++bars;
        if ((*it)[1].str() != "0") ++drawn;
    }
    EXPECT_EQ(bars, 27u) << "a bar a month";
    EXPECT_EQ(drawn, 2u) << "two months with hits";
}

TEST_F(ReportCommand, ABrowserShowsTheTables) {
    report("combined.log");
    const BrowserPage loaded = loadInBrowser(page, sandbox.path("report.png"));
    ASSERT_TRUE(loaded.ok) << loaded.dom;
    for (const char* text : {"File Summary", "/index.html", "/news.html", "Entry Pages", "www.google.com"}) {
        EXPECT_NE(loaded.dom.find(text), std::string::npos) << text;
    }
    EXPECT_GT(std::filesystem::file_size(sandbox.path("report.png")), 10000u) << "the screenshot is not blank";
}

TEST_F(ReportCommand, NoLogTextBecomesMarkupInTheBrowser) {
    report("hostile.log", {"--view", "Default Records", "--view", "File Summary", "--view",
                           "Domain Referrer Summary", "--view", "Entry Pages"});
    EXPECT_TRUE(isWellFormedXml(page));
    const BrowserPage loaded = loadInBrowser(page, sandbox.path("hostile.png"));
    ASSERT_TRUE(loaded.ok) << loaded.dom;
    // The DOM the browser built: no element from the log, and no script ran
    // (each payload would have changed the title).
    const std::vector<std::string> tags = startTags(loaded.dom);
    ASSERT_GT(tags.size(), 50u) << loaded.dom;
    for (const std::string& tag : tags) {
        for (const char* part : {"<img", "<script", "onerror", "onload", "javascript:", "<b>", "<a href=\"http"}) {
            EXPECT_EQ(tag.find(part), std::string::npos) << tag;
        }
    }
    EXPECT_NE(loaded.dom.find("<title>hostile.log - Trawlex report</title>"), std::string::npos);
    // The texts are there, as text.
    EXPECT_NE(loaded.dom.find("/&lt;script&gt;document.title=1&lt;/script&gt;.html"), std::string::npos);
    EXPECT_NE(loaded.dom.find("&lt;img src=x onerror=document.title=2&gt;"), std::string::npos);
    EXPECT_NE(loaded.dom.find("javascript:document.title=4"), std::string::npos);
}

}  // namespace
}  // namespace trawlex::testing
