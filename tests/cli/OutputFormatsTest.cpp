// The table, CSV, TSV and JSON writers over a small set of rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/OutputFormats.h"

namespace trawlex::cli {
namespace {

// Checks the writers byte for byte: a test fills an in-memory row source, has it written to a
// string and compares the whole text, then the last test checks the parsing of format names. The
// column count comes from the headings alone and the accessors index without checks, so the
// alignment flags and each row of cells need as many entries as there are headings. Cells are
// finished text, thousands commas included.
class Rows : public RowSource {
public:
    std::vector<std::string> headings;
    std::vector<bool> right;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> totalCells;
    bool hasTotals = true;

    std::size_t columnCount() const override { return headings.size(); }
    const std::string& heading(std::size_t c) const override { return headings[c]; }
    bool rightAligned(std::size_t c) const override { return right[c]; }
    std::size_t rowCount() const override { return cells.size(); }
    const std::string& cell(std::size_t r, std::size_t c) const override { return cells[r][c]; }
    // A null pointer means there is no totals row at all, which is a different case from a row
    // whose cells are all empty.
    const std::vector<std::string>* totals() const override { return hasTotals ? &totalCells : nullptr; }
};

// A small summary view: a text column and two numbers.
Rows fileSummary() {
    Rows rows;
    rows.headings = {"File", "Hits", "Bytes"};
    rows.right = {false, true, true};
    rows.cells = {{"/index.html", "3", "1,000"}, {"/a", "12", "500"}};
    // Set by hand to match the rows, 3 + 12 and 1,000 + 500; nothing here adds them up.
    rows.totalCells = {"", "15", "1,500"};
    return rows;
}

// The accessors hand out references into the rows, which is fine for a temporary argument because
// it lives until the call has returned its string.
std::string written(const RowSource& rows, OutputFormat format, bool withTotals) {
    std::ostringstream out;
    writeRows(out, rows, format, withTotals);
    return out.str();
}

TEST(TableForm, AlignsColumnsAndEndsWithTheTotals) {
    // The totals appear although withTotals is false: the table form does not wait for the flag.
    // The widest text sets each width, here 11 for the file name, 4 for the heading Hits and 5 for
    // 1,000.
    EXPECT_EQ(written(fileSummary(), OutputFormat::Table, false),
              "File         Hits  Bytes\n"
              "-----------  ----  -----\n"
              "/index.html     3  1,000\n"
              "/a             12    500\n"
              "-----------  ----  -----\n"
              "               15  1,500\n");
}

TEST(TableForm, LeavesOutATotalsRowWithoutText) {
    Rows rows = fileSummary();
    // Here the flag is true, yet a row of empty cells must bring neither the second rule nor a
    // blank line.
    rows.totalCells = {"", "", ""};
    EXPECT_EQ(written(rows, OutputFormat::Table, true),
              "File         Hits  Bytes\n"
              "-----------  ----  -----\n"
              "/index.html     3  1,000\n"
              "/a             12    500\n");
}

TEST(TableForm, MeasuresWideAndControlCharactersAsShown) {
    Rows rows;
    rows.headings = {"File", "Hits"};
    rows.right = {false, true};
    // The first name is 4 bytes but 3 columns wide, as the CJK character takes two. The second is
    // 5 columns with its escape character shown as one question mark, and it sets the column
    // width.
    rows.cells = {{"/\xe6\x97\xa5", "1"}, {"/\x1b[2J", "2"}};
    rows.hasTotals = false;
    EXPECT_EQ(written(rows, OutputFormat::Table, false),
              "File   Hits\n"
              "-----  ----\n"
              "/\xe6\x97\xa5       1\n"
              "/?[2J     2\n");
}

TEST(CsvForm, HeadingsThenRowsAndTotalsOnlyWhenAsked) {
    const Rows rows = fileSummary();
    const std::string body =
        "File,Hits,Bytes\n"
        "/index.html,3,\"1,000\"\n"
        "/a,12,500\n";
    EXPECT_EQ(written(rows, OutputFormat::Csv, false), body);
    // The empty first cell leaves the totals line starting with a comma, so the columns still line
    // up.
    EXPECT_EQ(written(rows, OutputFormat::Csv, true), body + ",15,\"1,500\"\n");
}

TEST(TsvForm, SeparatesByTabs) {
    EXPECT_EQ(written(fileSummary(), OutputFormat::Tsv, true),
              "File\tHits\tBytes\n"
              "/index.html\t3\t1,000\n"
              "/a\t12\t500\n"
              "\t15\t1,500\n");
}

TEST(JsonForm, AnArrayOfObjectsKeyedByHeading) {
    // The totals become one more object at the end, told apart only by the empty File.
    EXPECT_EQ(written(fileSummary(), OutputFormat::Json, true),
              "[\n"
              "  {\"File\": \"/index.html\", \"Hits\": \"3\", \"Bytes\": \"1,000\"},\n"
              "  {\"File\": \"/a\", \"Hits\": \"12\", \"Bytes\": \"500\"},\n"
              "  {\"File\": \"\", \"Hits\": \"15\", \"Bytes\": \"1,500\"}\n"
              "]\n");
}

TEST(JsonForm, NoRowsIsAnEmptyArray) {
    Rows rows = fileSummary();
    rows.cells.clear();
    EXPECT_EQ(written(rows, OutputFormat::Json, false), "[]\n");
}

TEST(OutputFormatNames, AreTheFourForms) {
    const struct {
        const char* name;
        bool known;
        OutputFormat format;
    } cases[] = {{"table", true, OutputFormat::Table},
                 {"csv", true, OutputFormat::Csv},
                 {"tsv", true, OutputFormat::Tsv},
                 {"json", true, OutputFormat::Json},
                 {"xml", false, OutputFormat::Table},
                 {"", false, OutputFormat::Table}};
    for (const auto& c : cases) {
        // Reset for each case, so a value left by the case before cannot satisfy the check.
        // Refused names must end with Table too.
        OutputFormat format = OutputFormat::Table;
        EXPECT_EQ(parseOutputFormat(c.name, format), c.known) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
}

}  // namespace
}  // namespace trawlex::cli
