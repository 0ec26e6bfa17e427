// The table, CSV, TSV and JSON writers over a small set of rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "listing/OutputFormats.h"

namespace trawlex {
namespace {

// A RowSource held in memory whose public members the tests fill and change. Each row is kept
// twice: as shown text in cells and as typed numbers and texts in values. The accessors index
// without a check, so whatever a writer reads has to be as wide as headings, and cells and values
// need the same number of rows.
class Rows : public RowSource {
public:
    std::vector<std::string> headings;
    std::vector<bool> right;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<CellValue>> values;
    std::vector<std::string> totalCells;
    std::vector<CellValue> totalNumbers;
    bool hasTotals = true;

    std::size_t columnCount() const override { return headings.size(); }
    const std::string& heading(std::size_t c) const override { return headings[c]; }
    bool rightAligned(std::size_t c) const override { return right[c]; }
    std::size_t rowCount() const override { return cells.size(); }
    const std::string& cell(std::size_t r, std::size_t c) const override { return cells[r][c]; }
    CellValue value(std::size_t r, std::size_t c) const override { return values[r][c]; }
    // A null pointer means there is no totals row. Otherwise the pointer leads into this object
    // and is good only while the object lives.
    const std::vector<std::string>* totals() const override { return hasTotals ? &totalCells : nullptr; }
    const std::vector<CellValue>* totalValues() const override { return hasTotals ? &totalNumbers : nullptr; }
};

CellValue text(std::string_view t) { return CellValue::ofText(t); }
CellValue whole(long long n) { return CellValue::ofInteger(n); }

// A small summary view: a text column and two numbers, shown with their
// separators and handed to programs as numbers.
Rows fileSummary() {
    Rows rows;
    rows.headings = {"File", "Hits", "Bytes"};
    rows.right = {false, true, true};
    rows.cells = {{"/index.html", "3", "1,000"}, {"/a", "12", "500"}};
    rows.values = {{text("/index.html"), whole(3), whole(1000)}, {text("/a"), whole(12), whole(500)}};
    rows.totalCells = {"", "15", "1,500"};
    rows.totalNumbers = {text(""), whole(15), whole(1500)};
    return rows;
}

std::string written(const RowSource& rows, OutputFormat format, bool withTotals) {
    std::ostringstream out;
    writeRows(out, rows, format, withTotals);
    return out.str();
}

// A column is as wide as its longest text, heading and totals included: 11 for "/index.html", 4
// for "Hits", 5 for "1,000" and "1,500", with two spaces between columns. The table shows its
// totals even though withTotals is false.
TEST(TableForm, AlignsColumnsAndEndsWithTheTotals) {
    EXPECT_EQ(written(fileSummary(), OutputFormat::Table, false),
              "File         Hits  Bytes\n"
              "-----------  ----  -----\n"
              "/index.html     3  1,000\n"
              "/a             12    500\n"
              "-----------  ----  -----\n"
              "               15  1,500\n");
}

// With each total empty the second rule goes too, even when totals are asked for.
TEST(TableForm, LeavesOutATotalsRowWithoutText) {
    Rows rows = fileSummary();
    rows.totalCells = {"", "", ""};
    EXPECT_EQ(written(rows, OutputFormat::Table, true),
              "File         Hits  Bytes\n"
              "-----------  ----  -----\n"
              "/index.html     3  1,000\n"
              "/a             12    500\n");
}

// Width is counted in screen columns, not bytes. The first name is a slash and one wide character
// of three bytes, which takes 1 + 2 columns. The second holds an escape byte, written out as the
// four characters \x1b, which makes it 8 columns and sets the width of the whole column.
TEST(TableForm, MeasuresWideAndControlCharactersAsShown) {
    Rows rows;
    rows.headings = {"File", "Hits"};
    rows.right = {false, true};
    rows.cells = {{"/\xe6\x97\xa5", "1"}, {"/\x1b[2J", "2"}};
    rows.values = {{text("/\xe6\x97\xa5"), whole(1)}, {text("/\x1b[2J"), whole(2)}};
    rows.hasTotals = false;
    EXPECT_EQ(written(rows, OutputFormat::Table, false),
              "File      Hits\n"
              "--------  ----\n"
              "/\xe6\x97\xa5          1\n"
              "/\\x1b[2J     2\n");
}

TEST(CsvForm, NumbersAsDigitsAndTotalsOnlyWhenAsked) {
    const Rows rows = fileSummary();
    const std::string body =
        "File,Hits,Bytes\n"
        "/index.html,3,1000\n"
        "/a,12,500\n";
    EXPECT_EQ(written(rows, OutputFormat::Csv, false), body);
    // The totals line begins with a comma because the File total is an empty text: the field
    // stays, so the numbers remain under their headings.
    EXPECT_EQ(written(rows, OutputFormat::Csv, true), body + ",15,1500\n");
}

TEST(TsvForm, SeparatesByTabs) {
    // Tabs take the place of the commas, and the empty first total again leaves its separator
    // standing.
    EXPECT_EQ(written(fileSummary(), OutputFormat::Tsv, true),
              "File\tHits\tBytes\n"
              "/index.html\t3\t1000\n"
              "/a\t12\t500\n"
              "\t15\t1500\n");
}

TEST(JsonForm, RowsAndANamedTotalsObjectWithNumbers) {
    Rows rows = fileSummary();
    // The fourth column is added to headings, values and totalNumbers but not to cells, right or
    // totalCells. That is enough for JSON, which is written from the typed values; a table of
    // these rows would index past the end of the shorter vectors.
    rows.headings.push_back("Daily Av KBytes");
    rows.values[0].push_back(CellValue::ofReal(0.9765625));
    rows.values[1].push_back(CellValue::ofReal(12.0));
    // An empty text among the totals is left out of the object, so neither "File" nor "Daily Av
    // KBytes" appears under "totals".
    rows.totalNumbers.push_back(text(""));
    // --totals changes nothing: the totals have a name of their own.
    for (bool withTotals : {false, true}) {
        EXPECT_EQ(written(rows, OutputFormat::Json, withTotals),
                  "{\n"
                  "  \"rows\": [\n"
                  "    {\"File\": \"/index.html\", \"Hits\": 3, \"Bytes\": 1000, \"Daily Av KBytes\": 0.977},\n"
                  "    {\"File\": \"/a\", \"Hits\": 12, \"Bytes\": 500, \"Daily Av KBytes\": 12}\n"
                  "  ],\n"
                  "  \"totals\": {\"Hits\": 15, \"Bytes\": 1500}\n"
                  "}\n");
    }
}

TEST(JsonForm, NoRowsIsAnEmptyListAndNoTotalsRowNoTotals) {
    Rows rows = fileSummary();
    rows.values.clear();
    rows.cells.clear();
    rows.hasTotals = false;
    // The empty list closes on its own line, and without a totals row the "totals" key is missing
    // altogether.
    EXPECT_EQ(written(rows, OutputFormat::Json, false), "{\n  \"rows\": []\n}\n");
}

TEST(JsonLinesForm, OneObjectPerLineAndNoTotals) {
    Rows rows = fileSummary();
    // The line break inside the value must come out as a backslash and an n. Written raw it would
    // split the object over two lines and break the rule of one object per line.
    rows.values[1][0] = text("/a\nb");
    EXPECT_EQ(written(rows, OutputFormat::JsonLines, true),
              "{\"File\": \"/index.html\", \"Hits\": 3, \"Bytes\": 1000}\n"
              "{\"File\": \"/a\\nb\", \"Hits\": 12, \"Bytes\": 500}\n");
}

TEST(Decimals, AtMostThreePlacesWithoutTrailingZeros) {
    const struct {
        // 88.4516129 rounds to 88.452. 0.0004 rounds to 0, and its negative loses the minus sign
        // too, so "-0" is not written. 1e15 is written in full, without an exponent.
        double value;
        const char* text;
    } cases[] = {{3.0, "3"},         {0.5, "0.5"},   {88.4516129, "88.452"}, {0.0004, "0"},
                 {-0.0004, "0"},     {1e15, "1000000000000000"}, {-2.25, "-2.25"}};
    for (const auto& c : cases) {
        // A fresh string for each case, because appendDecimal adds to what is already there.
        std::string out;
        appendDecimal(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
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
                 {"jsonl", true, OutputFormat::JsonLines},
                 {"xml", false, OutputFormat::Table},
                 {"", false, OutputFormat::Table}};
    for (const auto& c : cases) {
        // Set to Table before each call. For the two unknown names Table is also the expected
        // value, so a refused name must not leave another format behind.
        OutputFormat format = OutputFormat::Table;
        EXPECT_EQ(parseOutputFormat(c.name, format), c.known) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
}

}  // namespace
}  // namespace trawlex
