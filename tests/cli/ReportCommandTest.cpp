// End to end: `trawlex-cli report` writes one self-contained, well-formed page
// whose tables hold what `show` prints, and in which no log text becomes
// markup. The page is also loaded in a real browser (headless Chromium).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <unistd.h>

#include "cli/CliRunner.h"
#include "cli/ReportPage.h"

namespace trawlex::testing {
namespace {

// Runs the command-line program in a sandbox folder and checks the report it writes: as HTML text,
// as rows of table cells, as the DOM a browser builds and as a PDF. The usual path is a log, a
// `report` run, the page read back, then string searches or tableOfSection, whose rows are set
// against the TSV that `show` prints of the same log. Free helpers between the tests compare
// rounded figures, run the PDF tools and split shell commands. Tests with input of their own write
// the log into the sandbox before the run.
class ReportCommand : public ::testing::Test {
protected:
    // Gives back the page's text after a run that must succeed in silence, with status 0 and
    // nothing on standard error. The checks are EXPECT because a failing ASSERT returns without a
    // value, which does not compile in a function that returns a string; after a failure the
    // caller therefore goes on with whatever was read. Runs that are meant to fail call
    // sandbox.run directly.
    std::string report(const std::string& log, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"report", fixture(log), "-o", page};
        // Extra arguments follow the fixed ones, so {"--rows", "2"} gives: report LOG -o PAGE
        // --rows 2.
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The name must stay the one that page is built from: the run writes to page, and the text
        // is read back by name.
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
    // Members are initialised in the order they are declared, and page is made from sandbox, so
    // sandbox has to stay above it.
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
    // Group 1 is the text between the quotes, and the default-made iterator marks the end. The
    // first character is taken with substr, which gives "" for an empty address, so an empty src
    // or href fails the check as well.
    for (std::sregex_iterator it(html.begin(), html.end(), address), end; it != end; ++it) {
        EXPECT_EQ((*it)[1].str().substr(0, 1), "#") << (*it)[0].str();
    }
    for (const char* heading : {"Overview", "Pages", "Files by bytes", "Status codes", "Not found (404)", "Referrers",
                                "Referring domains", "Search phrases", "Entry pages", "Exit pages"}) {
        // The whole h2 element is searched for, so the same words in a table cell or a sentence do
        // not pass for a heading.
        EXPECT_NE(html.find(std::string("<h2>") + heading + "</h2>"), std::string::npos) << heading;
    }
    EXPECT_NE(html.find("<title>Hits per day</title>"), std::string::npos) << "hits over time in the overview";
    EXPECT_EQ(html.find("<h2>Default Records</h2>"), std::string::npos) << "record views only when named";
    EXPECT_EQ(html.find("<h2>File Summary</h2>"), std::string::npos) << "the database's own views only when named";
    EXPECT_NE(html.find("Filter set: General"), std::string::npos);
    // Visitors per day, summed: 10.0.0.1 and 10.0.0.2 on the 5th, all three
    // addresses on the 6th.
    EXPECT_NE(html.find("<dt>Visitors</dt><dd>5</dd>"), std::string::npos);
    EXPECT_NE(html.find("Hits from 05/01/2004 to 06/01/2004"), std::string::npos);
}

TEST_F(ReportCommand, TablesHoldTheRowsShowPrintsWithTheirTotals) {
    const std::string html = report("combined.log", {"--view", "File Summary", "--view", "Domain Referrer Summary",
                                                     "--view", "Entry Pages"});
    for (const std::string view : {"File Summary", "Domain Referrer Summary", "Entry Pages"}) {
        const auto expected = shown("combined.log", view);
        const auto table = tableOfSection(html, view);
        // The sizes are asserted, not just expected, because r and c index both tables: a missing
        // row or cell has to stop the test before it reads past the end of the shorter one.
        ASSERT_EQ(table.size(), expected.size()) << view;
        for (std::size_t r = 0; r < table.size(); ++r) {
            ASSERT_EQ(table[r].size(), expected[r].size()) << view << " row " << r;
            for (std::size_t c = 0; c < table[r].size(); ++c) {
                // Both sides go through comparable, so a figure grouped as "1,234" equals a plain
                // "1234".
                EXPECT_EQ(comparable(table[r][c]), comparable(expected[r][c]))
                    << view << " row " << r << " column " << c;
            }
        }
    }
}

// File Summary has 4 rows for this log, so a cap of 2 leaves 2 out and the table holds 2 rows and
// the totals, 3 in all. The `show` run has no cap, so its last row sums all four rows; a page
// whose totals match it did not sum just the rows it prints.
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

// The cap holds for a view of single records too: of the 7 records 3 are printed, and the totals
// row makes 4.
TEST_F(ReportCommand, ARecordViewIsShownWhenNamed) {
    const std::string html = report("combined.log", {"--view", "Default Records", "--rows", "3"});
    EXPECT_EQ(tableOfSection(html, "Default Records").size(), 4u) << "three rows and the totals row";
    EXPECT_NE(html.find("The first 3 of 7 rows"), std::string::npos);
}

TEST_F(ReportCommand, RefusesWhatItCannotDo) {
    const struct {
        std::vector<std::string> args;
        // A negative status accepts any exit other than 0. The rest are exact: 2 in the cases
        // where the log is missing or the report cannot be written, 1 where an option is absent or
        // has a bad value.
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
    // Three of the cases name r.html as their output. The check stands after the loop, so a file
    // left by any of them is found.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("r.html"))) << "a refused report writes nothing";
}

TEST_F(ReportCommand, HitsOverMoreThanAYearAreChartedByMonth) {
    // A bar per day of two years would be thinner than a pixel.
    sandbox.write("years.log",
                  "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\"\n"
                  "10.0.0.1 - - [07/Mar/2006:10:00:00 +0100] \"GET /b.html HTTP/1.1\" 200 1 \"-\" \"x\"\n");
    // The report helper takes the name of a fixture, so a log written by the test itself needs a
    // run of its own.
    const CliRun run = sandbox.run({"report", sandbox.path("years.log"), "-o", page});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = sandbox.read("report.html");
    const std::size_t chart = html.find("<title>Hits per month</title>");
    // With no such title, chart is npos and this search gives npos too. The assert below then ends
    // the test before substr, which throws when its start lies past the end of the text.
    const std::size_t end = html.find("</svg>", chart);
    ASSERT_NE(chart, std::string::npos);
    // January 2004 to March 2006: 27 months, two of them with a hit.
    const std::string svg = html.substr(chart, end - chart);
    // The delimiter "re" is needed because the pattern itself holds a bracket followed by a quote,
    // which would end a plain raw string. A month without hits still has its rect, with height 0,
    // so bars counts the months and drawn counts those with hits. The span is 12 months of 2004,
    // 12 of 2005 and 3 of 2006.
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
    const std::string html = report("combined.log");
    const BrowserPage loaded = loadInBrowser(page, sandbox.path("report.png"));
    // Asserted with the DOM as its message, because loadInBrowser puts a hint there when the
    // browser gave nothing at all.
    ASSERT_TRUE(loaded.ok) << loaded.dom;
    // Every panel of the page is in the document the browser built.
    const std::regex section(R"re(<section class="panel" id="([a-z0-9-]+)">)re");
    std::size_t sections = 0;
    // The ids come from the written file and are looked up in the browser's DOM, so a panel lost
    // in parsing is named by its id in the failure.
    for (std::sregex_iterator it(html.begin(), html.end(), section), end; it != end; ++it, ++sections) {
        EXPECT_NE(loaded.dom.find("id=\"" + (*it)[1].str() + "\""), std::string::npos) << (*it)[1].str();
    }
    // Without a lower bound, a pattern that matched no section would let the loop above pass
    // without a single check.
    EXPECT_GE(sections, 12u);
    for (const char* text : {"Files by bytes", "/index.html", "/news.html", "Entry pages", "www.google.com"}) {
        EXPECT_NE(loaded.dom.find(text), std::string::npos) << text;
    }
    EXPECT_GT(std::filesystem::file_size(sandbox.path("report.png")), 10000u) << "the screenshot is not blank";
}

TEST_F(ReportCommand, NoLogTextBecomesMarkupInTheBrowser) {
    // The returned text is not used: what counts is how a browser parses the file, not how the
    // source looks.
    report("hostile.log", {"--view", "Default Records", "--view", "File Summary", "--view",
                           "Domain Referrer Summary", "--view", "Entry Pages"});
    EXPECT_TRUE(isWellFormedXml(page));
    const BrowserPage loaded = loadInBrowser(page, sandbox.path("hostile.png"));
    ASSERT_TRUE(loaded.ok) << loaded.dom;
    // The DOM the browser built: no element from the log, and no script ran
    // (each payload would have changed the title).
    const std::vector<std::string> tags = startTags(loaded.dom);
    // The loop below checks nothing when the list is empty, so a DOM with hardly any tags has to
    // fail here first.
    ASSERT_GT(tags.size(), 50u) << loaded.dom;
    // Just the start tags are searched, not the whole DOM. Words such as onerror and javascript:
    // must occur in the page as plain text, as the last checks demand, so a search of everything
    // would fail on log text that was escaped correctly.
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

// A cell of the page against the same cell in TSV, which gives figures
// unrounded: "3.418" kilobytes is "3" in the list, a share of "42.857" is
// "42.9". Texts compare exactly.
bool sameCell(const std::string& shown, const std::string& tsv) {
    // An empty cell, or one with a sign, a letter or a percent mark, counts as text and must match
    // character for character. Thousands commas would make a figure text as well, so callers pass
    // both cells through comparable first.
    const auto number = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789.") == std::string::npos;
    };
    if (shown == tsv || !number(shown) || !number(tsv)) return shown == tsv;
    const std::size_t point = shown.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    // The limit is half a unit of the last decimal shown. "42.9" has one decimal, so the limit is
    // 0.05 and 42.857 is 0.043 away; "3" has none, so the limit is 0.5 and 3.418 is 0.418 away.
    // The 1e-9 admits exact halves, such as 2.5 shown as "3", despite floating-point error.
    return std::fabs(std::stod(shown) - std::stod(tsv)) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// What a command prints; the test's own paths hold no quote.
std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    // fread gives 0 at the end of the output. Reading to that point before pclose lets the command
    // finish writing before it is waited for.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// The words of a command as a shell splits them: blanks apart, '...' kept
// whole, '\'' a quote inside.
std::vector<std::string> shellWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that '' gives an empty argument, while two blanks in a row
    // give none.
    bool inWord = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '\'') {
            const std::size_t close = command.find('\'', i + 1);
            word += command.substr(i + 1, close - i - 1);
            // Moves to the closing quote, and the loop's own step then passes it. What lies
            // between the quotes was copied as it is, so blanks and backslashes have no meaning
            // there.
            i = close;
            inWord = true;
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
            inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it, so it is added here.
    if (inWord) words.push_back(word);
    return words;
}

// Each panel prints the command that gives the same rows. The test takes that line out of the
// page, splits it as a shell would, runs it and compares the output with the panel's table, so
// both the printed command and the table have to be right.
TEST_F(ReportCommand, EveryPanelHoldsTheRowsItsShowCommandPrints) {
    const std::string html = report("combined.log");
    std::size_t checked = 0;
    const std::string start = "<section class=\"panel\" id=\"panel-";
    for (std::size_t at = html.find(start); at != std::string::npos; at = html.find(start, at + 1)) {
        // The cut stops before the closing tag. tableOfSection therefore finds no section end in
        // it, and it is the cut that keeps the search inside this panel.
        const std::string section = html.substr(at, html.find("</section>", at) - at);
        const std::size_t h2 = section.find("<h2>") + 4;
        const std::string heading = section.substr(h2, section.find("</h2>", h2) - h2);
        const std::vector<std::string> commands = textsOfClass(section, "p", "command");
        ASSERT_EQ(commands.size(), 1u) << heading;
        // The label is dropped first, so that the program's name is word 0. The assert above makes
        // sure that there is a command to read.
        const std::vector<std::string> words = shellWords(commands[0].substr(std::string("The same rows: ").size()));
        ASSERT_GE(words.size(), 3u) << heading;
        EXPECT_EQ(words[0], "trawlex-cli");
        EXPECT_EQ(words[2], "combined.log") << "the input as the user named it";
        // Leaving out the program's name shifts the rest by one: the input, word 2 of the command,
        // becomes args[1]. It is replaced by the fixture's path, and the view and options after it
        // stay as the page printed them.
        std::vector<std::string> args(words.begin() + 1, words.end());
        args[1] = fixture("combined.log");
        // The printed command is completed with what the comparison needs: tabs that splitTabs can
        // cut at, and the totals row that the page's table ends with.
        args.insert(args.end(), {"--format", "tsv", "--totals"});
        const CliRun run = sandbox.run(args);
        ASSERT_EQ(run.status, 0) << heading << ": " << run.err;
        std::vector<std::vector<std::string>> expected;
        const std::vector<std::string> all = lines(run.out);
        for (std::size_t i = 1; i < all.size(); ++i) expected.push_back(splitTabs(all[i]));
        // Status codes show their classes first.
        const auto table = tableOfSection(section, heading, heading == "Status codes" ? 1 : 0);
        ASSERT_EQ(table.size(), expected.size()) << heading;
        for (std::size_t r = 0; r < table.size(); ++r) {
            ASSERT_EQ(table[r].size(), expected[r].size()) << heading << " row " << r;
            for (std::size_t c = 0; c < table[r].size(); ++c) {
                EXPECT_TRUE(sameCell(comparable(table[r][c]), comparable(expected[r][c])))
                    << heading << " row " << r << " column " << c << ": " << table[r][c] << " against " << expected[r][c];
            }
        }
        ++checked;
    }
    // Guards against a changed section tag, with which the loop would find no panel and compare
    // nothing.
    EXPECT_GE(checked, 9u) << "every panel the log has data for";
}

TEST_F(ReportCommand, PercentagesOfAPanelShareOutItsHits) {
    const std::string html = report("combined.log", {"--panels", "pages"});
    // The pattern asks for the bar's span before the figure. Two matches for two pages mean that
    // the totals row, which is in the same section, has no cell of this form; its 100% would
    // double the sum.
    const std::regex share(R"(<td class="pct num"><span class="bar"><span style="width:[0-9.]+%"></span></span>([0-9.]+)%</td>)");
    const std::size_t start = html.find("<h2>Pages</h2>");
    const std::string section = html.substr(start, html.find("</section>", start) - start);
    double sum = 0;
    std::size_t cells = 0;
    for (std::sregex_iterator it(section.begin(), section.end(), share), end; it != end; ++it, ++cells) {
        sum += std::stod((*it)[1].str());
    }
    // /index.html 3, /news.html 2 of 5 page hits.
    EXPECT_EQ(cells, 2u);
    // The shares are 3/5 = 60.0 and 2/5 = 40.0. Two figures rounded to one decimal can be off by
    // 0.05 each, 0.1 together, and the rest is slack for floating point.
    EXPECT_NEAR(sum, 100.0, 0.11);
    EXPECT_NE(section.find("60.0%"), std::string::npos);
}

// Hours of the Day has a "% Hits" of its own: its cells keep the view's text
// and get the bar the added column has elsewhere, each as long as its share.
TEST_F(ReportCommand, AViewsOwnPercentColumnGetsItsBars) {
    const std::string html = report("combined.log", {"--panels", "hours"});
    const std::size_t start = html.find("<h2>Hours of the Day</h2>");
    ASSERT_NE(start, std::string::npos);
    const std::string section = html.substr(start, html.find("</section>", start) - start);
    // Group 1 is the width of the bar and group 2 the cell's text. The text has no percent sign
    // here, unlike the cells of the added column, because it is the view's own.
    const std::regex own(R"(<td class="share num"><span class="bar"><span style="width:([0-9.]+)%"></span></span>([0-9.]+)</td>)");
    std::size_t cells = 0;
    double sum = 0;
    for (std::sregex_iterator it(section.begin(), section.end(), own), end; it != end; ++it, ++cells) {
        // Half a tenth is what rounding to one decimal can cost; the extra 0.001 is for floating
        // point.
        EXPECT_NEAR(std::stod((*it)[1].str()), std::stod((*it)[2].str()), 0.051);
        sum += std::stod((*it)[2].str());
    }
    EXPECT_GE(cells, 2u);
    // Wider than for a single bar because the rounding of the cells adds up: at 0.05 each, six of
    // them can miss by 0.3.
    EXPECT_NEAR(sum, 100.0, 0.3);
    EXPECT_EQ(section.find("<th class=\"pct num\">% Hits</th><th"), std::string::npos) << "no second % Hits";
}

TEST_F(ReportCommand, PanelsAreChosenAndOrderedAndAnUnknownOneIsRefused) {
    const std::string html = report("combined.log", {"--panels", "codes,pages"});
    const std::size_t codes = html.find("<h2>Status codes</h2>");
    const std::size_t pages = html.find("<h2>Pages</h2>");
    ASSERT_NE(codes, std::string::npos);
    ASSERT_NE(pages, std::string::npos);
    // Places in the text stand for the order on the page, which has to follow the order of the
    // names in the option.
    EXPECT_LT(codes, pages);
    EXPECT_EQ(html.find("<h2>Referrers</h2>"), std::string::npos);
    // Classes first: 2xx 5, 3xx 1, 4xx 1 of 7 hits.
    const auto classes = tableOfSection(html, "Status codes");
    // With no table number given, tableOfSection takes the first table body of the section, here
    // the one of the classes. Three classes and three rows mean that this table has no totals row.
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0], (std::vector<std::string>{"2xx Success", "5"}));
    EXPECT_EQ(classes[2], (std::vector<std::string>{"4xx Client error", "1"}));

    // A known name stands before the unknown one, so this also shows that one good name does not
    // carry the list. The message must quote the bad name and go on to list the known ones.
    const CliRun run = sandbox.run({"report", fixture("combined.log"), "-o", page, "--panels", "pages,nothing"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no panel is called 'nothing' (panels: days,"), std::string::npos) << run.err;
}

TEST_F(ReportCommand, APanelWithoutDataIsOneLineNotAnEmptyTable) {
    // The one line has status 200 and "-" as its referrer, so it gives the three panels below
    // nothing to show, while Pages still has a row.
    sandbox.write("plain.log", "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\"\n");
    const CliRun run = sandbox.run({"report", sandbox.path("plain.log"), "-o", page});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = sandbox.read("report.html");
    // The page is searched as it was written, without decoding, hence &#39; for the apostrophe.
    for (const char* line : {"Left out: Not found (404): no request was answered 404 Not Found",
                             "Left out: Referrers: no hit came with a referrer",
                             "Left out: Search phrases: no hit came from a search engine&#39;s results"}) {
        EXPECT_NE(html.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(html.find("<h2>Not found (404)</h2>"), std::string::npos);
    EXPECT_NE(html.find("<h2>Pages</h2>"), std::string::npos);
}

// The time panel judges its Time Served column, not its files: a log without
// times leaves it out, one whose layout logs them shows it with their figures
// and no total of averages.
TEST_F(ReportCommand, TheTimePanelIsShownOnlyForALogThatRecordsTimes) {
    sandbox.write("plain.log", "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\"\n");
    ASSERT_EQ(sandbox.run({"report", sandbox.path("plain.log"), "-o", page, "--panels", "time"}).status, 0);
    std::string html = sandbox.read("report.html");
    EXPECT_NE(html.find("Left out: Time served: the log records no time served"), std::string::npos);
    EXPECT_EQ(html.find("<h2>Time served</h2>"), std::string::npos);

    // The last field is the time in seconds, which the layout below names $request_time. The mean
    // of 0.250 and 0.050 is 0.150 seconds, and the panel shows it in milliseconds as 150.0.
    sandbox.write("timed.log", "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\" 0.250\n"
                               "10.0.0.2 - - [05/Jan/2004:10:00:01 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\" 0.050\n");
    const CliRun run = sandbox.run({"report", sandbox.path("timed.log"), "-o", page, "--panels", "time",
                                    "--log-layout", R"($remote_addr - $remote_user [$time_local] "$request" $status )"
                                                    R"($body_bytes_sent "$http_referer" "$http_user_agent" $request_time)"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The second run wrote over the first page, so the text has to be read again; the old string
    // still holds the page without the panel.
    html = sandbox.read("report.html");
    EXPECT_NE(html.find("<h2>Time served</h2>"), std::string::npos);
    EXPECT_NE(html.find("<td>/a.html</td><td class=\"num\">150.0</td>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"totals\"><td></td><td class=\"num\"></td>"), std::string::npos);
}

TEST_F(ReportCommand, NoLogTextMakesThePageLarge) {
    // One request for a 1 MB name and 300 for different 10 KB names.
    std::string log;
    const std::string line = "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /";
    log += line + std::string(1 << 20, 'a') + ".html HTTP/1.1\" 200 1 \"-\" \"x\"\n";
    // In the file name the counter comes before the filler, so the names differ in their first
    // characters and stay distinct when cut. In the referrer it comes after 5000 letters. Status
    // 404 brings these names into the list of files not found as well.
    for (int i = 0; i < 300; ++i) {
        log += line + std::to_string(i) + std::string(10000, 'b') + ".html HTTP/1.1\" 404 1 \"http://" +
               std::string(5000, 'r') + std::to_string(i) + "/\" \"" + std::string(8000, 'u') + "\"\n";
    }
    sandbox.write("long.log", log);
    const CliRun run = sandbox.run({"report", sandbox.path("long.log"), "-o", page});
    ASSERT_EQ(run.status, 0) << run.err;
    // The log has about 1 MB in its first line and 300 times some 23,000 characters after it,
    // close to 8 MB. The page must stay below 409,600 bytes.
    EXPECT_LT(std::filesystem::file_size(page), 400u * 1024u);
    EXPECT_TRUE(isWellFormedXml(page));
    EXPECT_NE(sandbox.read("report.html").find(std::string(150, 'b') + "\u2026"), std::string::npos)
        << "a long cell ends in an ellipsis";
}

TEST_F(ReportCommand, APdfHasTheSamePanelsEachOnItsOwnPage) {
    const std::string pdf = sandbox.path("report.pdf");
    // Nothing but the .pdf ending of the output path asks for a PDF here.
    const CliRun run = sandbox.run({"report", fixture("combined.log"), "-o", pdf, "--panels", "pages,codes,referrers"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string info = commandOutput("pdfinfo '" + pdf + "'");
    // The blanks are part of the match, since pdfinfo pads its labels to a column. One page for
    // the overview and three for the panels make 4.
    EXPECT_NE(info.find("Pages:           4"), std::string::npos) << "the overview, then a page a panel: " << info;
    // The -layout option keeps the cells of a row on one line, and the final dash sends the text
    // to standard output, where commandOutput reads it.
    const std::string text = commandOutput("pdftotext -layout '" + pdf + "' -");
    for (const char* expected : {"combined.log", "Overview", "Pages", "Status codes", "2xx Success", "Referrers",
                                 "/index.html", "http://www.example.com/index.html", "% Hits", "60.0%"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The totals row holds the whole share, and the header every figure, the last one too.
    EXPECT_NE(text.find("100.0%"), std::string::npos) << text;
    EXPECT_NE(text.find("Lines not understood 0"), std::string::npos) << text;
}

}  // namespace
}  // namespace trawlex::testing

namespace trawlex::testing {
namespace {

// The figure of the header card by its name, or "" when the card lacks it.
std::string figure(const std::string& html, const std::string& name) {
    const std::string start = "<dt>" + name + "</dt><dd>";
    const std::size_t at = html.find(start);
    if (at == std::string::npos) return "";
    const std::size_t value = at + start.size();
    return html.substr(value, html.find("</dd>", value) - value);
}

// Takes one log through three reports: straight from the log, from a database read from it, and
// from that database under a filter set. The order matters, as `read` makes the database and
// `filter add` stores the set that the last report names.
TEST(ReportHeader, ShowsTheCrawlerSharesAndFromALogTheLinesNotUnderstood) {
    CliSandbox sandbox;
    struct Agent {
        const char* text;
        const char* file;
        int hits;
    };
    const Agent agents[] = {
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
         "Safari/537.36", "/person.html", 3},
        {"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", "/crawler.html", 4},
        {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; GPTBot/1.0; +https://openai.com/gptbot)",
         "/ai.html", 5},
    };
    // One line that is no log entry comes first and another last, so the count of 2 shows that
    // neither end of the file is passed over.
    std::string log = "not a log line\n";
    // Runs on across the agents, from 10 to 21 for the 12 hits. It therefore has two digits
    // throughout, as the time needs, and gives each hit an address and a minute of its own.
    int minute = 10;
    for (const Agent& agent : agents) {
        for (int i = 0; i < agent.hits; ++i, ++minute) {
            log += "10.0.0." + std::to_string(minute) + " - - [05/Jan/2004:10:" + std::to_string(minute) +
                   ":00 +0000] \"GET " + agent.file + " HTTP/1.1\" 200 100 \"-\" \"" + agent.text + "\"\n";
        }
    }
    log += "!!! neither is this\n";
    sandbox.write("mixed.log", log);

    ASSERT_EQ(sandbox.run({"report", sandbox.path("mixed.log"), "-o", sandbox.path("log.html")}).status, 0);
    const std::string fromLog = sandbox.read("log.html");
    // 9 of 12 hits from crawlers, 5 of them from an AI crawler.
    EXPECT_EQ(figure(fromLog, "Crawler share"), "75.0%");
    // 5 of 12 is 41.67 percent, rounded to one decimal. The share is of all hits, not of the 9
    // from crawlers.
    EXPECT_EQ(figure(fromLog, "AI crawler share"), "41.7%");
    EXPECT_EQ(figure(fromLog, "Lines not understood"), "2");

    // A database does not keep the count: its report leaves the figure out.
    ASSERT_EQ(sandbox.run({"read", sandbox.path("mixed.log"), "--db", sandbox.path("mixed.twx")}).status, 0);
    ASSERT_EQ(sandbox.run({"report", sandbox.path("mixed.twx"), "-o", sandbox.path("db.html")}).status, 0);
    const std::string fromDb = sandbox.read("db.html");
    EXPECT_EQ(figure(fromDb, "Crawler share"), "75.0%");
    EXPECT_EQ(fromDb.find("Lines not understood"), std::string::npos);
    // The shares are of the hits the filter set passes: 4 of 7, none of an AI crawler.
    ASSERT_EQ(sandbox.run({"filter", "add", "No AI", "--db", sandbox.path("mixed.twx"), "--include-files",
                           "/person.html,/crawler.html"}).status,
              0);
    // The header's figures do not depend on the panels, so the page is made without them.
    ASSERT_EQ(sandbox.run({"report", sandbox.path("mixed.twx"), "-o", sandbox.path("set.html"), "--filter", "No AI",
                           "--panels", "none"}).status,
              0);
    const std::string ofSet = sandbox.read("set.html");
    // 4 of 7 is 57.14 percent. The filter drops the 5 hits on /ai.html from the whole as well as
    // from the crawlers; over all 12 hits the share would be 33.3.
    EXPECT_EQ(figure(ofSet, "Crawler share"), "57.1%");
    EXPECT_EQ(figure(ofSet, "AI crawler share"), "0.0%");
}

}  // namespace
}  // namespace trawlex::testing

namespace trawlex::testing {
namespace {

// Both hits fall on one day and come from one address, so the charts of days and of clients would
// have a single bar each. They are for two different files, which gives the chart of pages two
// bars and keeps it.
TEST(ReportCharts, AChartOfOneBarIsLeftOutAndTheTableStays) {
    CliSandbox sandbox;
    sandbox.write("one-day.log",
                  "10.0.0.1 - - [05/Jan/2004:10:00:00 +0000] \"GET /a.html HTTP/1.1\" 200 10 \"-\" \"Mozilla/5.0\"\n"
                  "10.0.0.1 - - [05/Jan/2004:10:01:00 +0000] \"GET /b.html HTTP/1.1\" 200 10 \"-\" \"Mozilla/5.0\"\n");
    ASSERT_EQ(sandbox.run({"report", sandbox.path("one-day.log"), "-o", sandbox.path("r.html"), "--panels",
                           "days,pages,clients"}).status,
              0);
    const std::string html = sandbox.read("r.html");
    EXPECT_EQ(html.find("<title>Hits per day</title>"), std::string::npos);
    EXPECT_EQ(html.find("<title>Days: Hits</title>"), std::string::npos);
    EXPECT_EQ(html.find("<title>Client addresses: Hits</title>"), std::string::npos);
    EXPECT_NE(html.find("<title>Pages: Hits</title>"), std::string::npos) << "two pages, two bars";
    EXPECT_NE(html.find("<h2>Days</h2>"), std::string::npos);
    EXPECT_NE(html.find("<td>10.0.0.1</td>"), std::string::npos);
}

}  // namespace
}  // namespace trawlex::testing
