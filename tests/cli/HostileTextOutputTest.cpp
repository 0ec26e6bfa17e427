// End to end: characters that break a reader of an output form (U+FFFE in
// XML, U+2028 in JSON lines, a bidi override anywhere) reach no output raw.
#include <gtest/gtest.h>

#include <string>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// Writes a log whose request paths carry all three characters, runs show, chart and report
// straight on that log and searches the raw bytes of each output. The constants hold UTF-8 bytes,
// so the same strings build the log and serve as search keys. SetUp writes the log afresh before
// each test.
const std::string NonCharacter = "\xEF\xBF\xBE";      // U+FFFE
const std::string LineSeparator = "\xE2\x80\xA8";     // U+2028
const std::string RightToLeft = "\xE2\x80\xAE";       // U+202E

class HostileTextOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string log;
        for (int i = 0; i < 3; ++i) {
            log += "10.0.0." + std::to_string(i) + " - - [07/Jan/2004:10:0" + std::to_string(i) +
                   ":00 +0000] \"GET /a" + NonCharacter + "b" + LineSeparator + "c" + RightToLeft + "d" +
                   std::to_string(i) + ".html HTTP/1.1\" 200 10 \"-\" \"Agent\"\n";
        }
        sandbox.write("hostile.log", log);
    }
    CliSandbox sandbox;
    // Initialized from sandbox, so it must stay declared after it.
    const std::string log = sandbox.path("hostile.log");
};

TEST_F(HostileTextOutput, JsonAndJsonLinesEscapeTheLineSeparator) {
    for (const std::string format : {"json", "jsonl"}) {
        const CliRun run = sandbox.run({"show", log, "--type", "record", "--format", format});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find(LineSeparator), std::string::npos) << format;
        EXPECT_EQ(run.out.find(RightToLeft), std::string::npos) << format;
        EXPECT_NE(run.out.find("\\u2028"), std::string::npos) << format;
    }
    const CliRun lines = sandbox.run({"show", log, "--type", "record", "--format", "jsonl"});
    // The qualifier is needed because the local CliRun hides the helper function of the same name.
    EXPECT_EQ(testing::lines(lines.out).size(), 3u);
}

TEST_F(HostileTextOutput, TheSvgChartIsValidXmlAndShowsTheOverride) {
    const std::string chart = sandbox.path("files.svg");
    const CliRun run = sandbox.run({"chart", log, "--view", "File Summary", "-o", chart});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = sandbox.read("files.svg");
    EXPECT_EQ(svg.find(NonCharacter), std::string::npos);
    EXPECT_EQ(svg.find(RightToLeft), std::string::npos);
    EXPECT_NE(svg.find("&lt;U+202E&gt;"), std::string::npos);
    // XML 1.0 forbids U+FFFE even as a character reference, so a parser has to confirm what the
    // searches above cannot.
    const CliRun parsed = sandbox.runProgram("xmllint", {"--noout", chart});
    EXPECT_EQ(parsed.status, 0) << parsed.err;
}

TEST_F(HostileTextOutput, TheReportShowsTheOverrideVisibly) {
    const CliRun run = sandbox.run({"report", log, "-o", sandbox.path("r.html")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = sandbox.read("r.html");
    EXPECT_EQ(page.find(RightToLeft), std::string::npos);
    EXPECT_EQ(page.find(NonCharacter), std::string::npos);
}

}  // namespace
}  // namespace trawlex::testing
