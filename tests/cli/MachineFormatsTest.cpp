// End to end: what `show` writes for programs is read back by real readers
// (Python's csv and json modules, jq) with counts, bytes and codes as
// numbers, and JSON lines holds one object per hit.
#include <gtest/gtest.h>

#include "cli/FixtureDatabase.h"

namespace trawlex::testing {
namespace {

// Prints the parsed values with Python's repr: texts quoted, numbers bare.
const char* const ReadCsv = "import csv, sys; print([row for row in csv.reader(sys.stdin)])";
const char* const ReadJson = "import json, sys; print(json.load(sys.stdin))";

class MachineFormats : public FixtureDatabase {
protected:
    // The output of `show` with the arguments, as the reader takes it.
    std::string readBack(const std::string& program, const std::vector<std::string>& readerArgs,
                         std::vector<std::string> args) {
        const CliRun shown = show(args);
        EXPECT_EQ(shown.status, 0) << shown.err;
        sandbox.write("shown.txt", shown.out);
        const CliRun reader = sandbox.runProgram(program, readerArgs, sandbox.path("shown.txt"));
        EXPECT_EQ(reader.status, 0) << reader.err;
        return reader.out;
    }
};

TEST_F(MachineFormats, CsvHoldsPlainDigitsAndTheTotalsOnlyWhenAsked) {
    const std::vector<std::string> python{"-c", ReadCsv};
    EXPECT_EQ(readBack("python3", python, {"--view", "File Summary", "--format", "csv", "--limit", "2"}),
              "[['File', 'Hits', 'Order', 'Bytes'], ['/index.html', '3', '1', '1000'], "
              "['/news.html', '2', '2', '4000']]\n");
    EXPECT_EQ(readBack("python3", python, {"--view", "File Summary", "--format", "csv", "--limit", "1", "--totals"}),
              "[['File', 'Hits', 'Order', 'Bytes'], ['/index.html', '3', '1', '1000'], ['', '7', '', '5800']]\n");
}

TEST_F(MachineFormats, JsonHasNumbersAndNamesTheTotals) {
    const std::vector<std::string> python{"-c", ReadJson};
    EXPECT_EQ(readBack("python3", python, {"--view", "File Summary", "--format", "json", "--limit", "2"}),
              "{'rows': [{'File': '/index.html', 'Hits': 3, 'Order': 1, 'Bytes': 1000}, "
              "{'File': '/news.html', 'Hits': 2, 'Order': 2, 'Bytes': 4000}], "
              "'totals': {'Hits': 7, 'Bytes': 5800}}\n");
    // Codes as texts only when asked; the kilobyte figures are reals.
    EXPECT_EQ(readBack("python3", python,
                       {"--type", "record", "--format", "json", "--limit", "1", "--codes-as-text", "1"}),
              "{'rows': [{'Date': '05/01/04-23:50:00', 'File': '/index.html', "
              "'Referrer': 'http://www.google.com/search?q=web+log%20tools&hl=en', 'Code': 'OK', 'Bytes': 1000}], "
              "'totals': {'Bytes': 5800}}\n");
    // 5,800 bytes over two days: 2.832 KBytes a day; the total summary has no totals row.
    EXPECT_EQ(readBack("python3", {"-c", "import json, sys; d = json.load(sys.stdin); "
                                         "print(d['rows'][0]['Daily Av KBytes'], 'totals' in d)"},
                       {"--format", "json"}),
              "2.832 False\n");
}

TEST_F(MachineFormats, JsonLinesIsOneObjectPerHitForJq) {
    const std::string out = readBack("jq", {"-c", "[.File, .Code, .Bytes]"}, {"--type", "record", "--format", "jsonl"});
    EXPECT_EQ(out,
              "[\"/index.html\",200,1000]\n"
              "[\"/logo.gif\",200,500]\n"
              "[\"/news.html\",200,2000]\n"
              "[\"/news.html\",200,2000]\n"
              "[\"/index.html\",304,0]\n"
              "[\"/index.html\",404,0]\n"
              "[\"/style.css\",200,300]\n");
    // Slurped, the hits add up as numbers; no totals row is among them.
    EXPECT_EQ(readBack("jq", {"-s", "map(.Bytes) | add"}, {"--type", "record", "--format", "jsonl", "--totals"}),
              "5800\n");
}

}  // namespace
}  // namespace trawlex::testing
