// End to end: `trawlex-cli read` turns logs into a database that `show` prints.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// Runs the real program on fixture logs or logs written into the sandbox, then judges it by exit
// status, the exact text on standard error and the views that show prints from the saved database.
// Reads within a test share one database path, so their order matters: a read replaces what the
// one before it saved unless --append is given, and a view can be printed only once a read has
// succeeded. Tests of refusals compare the database bytes before and after.
class ReadCommand : public ::testing::Test {
protected:
    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");

    CliRun read(std::vector<std::string> args) {
        args.insert(args.begin(), "read");
        args.push_back("--db");
        args.push_back(db);
        return sandbox.run(args);
    }
    std::string csv(const std::string& view) {
        const CliRun run = sandbox.run({"show", db, "--view", view, "--format", "csv"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    // Builds the whole report line, with singular or plural chosen for each count: summary(1, 2,
    // 1) gives "Read 1 log (combined): 2 records added, 1 line outside the date range." and then
    // the saved path. It fits only runs where the layout is combined and no line was left not
    // understood.
    std::string summary(int logs, int added, int outside) const {
        return "Read " + std::to_string(logs) + (logs == 1 ? " log (combined): " : " logs (combined): ") +
               std::to_string(added) +
               (added == 1 ? " record" : " records") + " added, " + std::to_string(outside) +
               (outside == 1 ? " line" : " lines") +
               " outside the date range. Saved " + db + ".\n";
    }
};

// Both refusals below compare the complete message, so a layout added, renamed or moved in the
// program's list has to be changed here as well.
const std::string Tried = "json, w3c, vhost_combined, combined+trailing, combined, common";

// Expected from the plain, compressed, piped and garbage-mixed reads of the same log. The hits add
// up to 7 and the bytes to 5800. Files with equal hits share an Order, as the last two do with 3.
const char* const CombinedFileSummary =
    "File,Hits,Order,Bytes\n"
    "/index.html,3,1,1000\n"
    "/news.html,2,2,4000\n"
    "/logo.gif,1,3,500\n"
    "/style.css,1,3,300\n";

TEST_F(ReadCommand, ReadsACombinedLogAndReportsOnOneLine) {
    const CliRun run = read({fixture("combined.log")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, summary(1, 7, 0));  // and no progress bar: standard error is no terminal
    EXPECT_EQ(csv("File Summary"), CombinedFileSummary);
}

TEST_F(ReadCommand, ReadsTheCommonLayoutWithoutReferrers) {
    ASSERT_EQ(read({fixture("common.log")}).status, 0);
    // The empty cell between File and Code is the referrer, for which the common layout has no
    // field.
    EXPECT_EQ(csv("Default Records"),
              "Date,File,Referrer,Code,Bytes\n"
              "10/02/04-10:00:00,/,,200,1234567\n"
              "10/02/04-10:05:00,/about.htm,,200,2048\n"
              "10/02/04-11:00:00,/cgi-bin/form.pl,,500,0\n");
}

TEST_F(ReadCommand, ReadsCompressedLogsAndStandardInput) {
    const std::string gz = sandbox.path("combined.log.gz");
    gzFile out = gzopen(gz.c_str(), "wb");
    std::ifstream in(fixture("combined.log"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gzwrite(out, log.data(), static_cast<unsigned>(log.size()));
    // Closing flushes the remaining compressed data and writes the gzip trailer, so it has to come
    // before the program reads the file.
    gzclose(out);

    ASSERT_EQ(read({gz}).status, 0);
    EXPECT_EQ(csv("File Summary"), CombinedFileSummary);

    // The dash stands for standard input, which is fed from the file given as the second argument.
    // The database of the compressed read is replaced: had the hits been added to it, /index.html
    // would show 6 and not 3.
    const CliRun piped = sandbox.run({"read", "-", "--db", db}, fixture("combined.log"));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(csv("File Summary"), CombinedFileSummary);
}

TEST_F(ReadCommand, AppendingContinuesAfterTheLastRecordHeld) {
    ASSERT_EQ(read({fixture("append-first.log")}).status, 0);
    // The second log repeats the last hit already held; it is outside the range.
    const CliRun run = read({"--append", fixture("append-second.log")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, summary(1, 2, 1));
    EXPECT_EQ(csv("File Summary"),
              "File,Hits,Order,Bytes\n"
              "/index.html,2,1,2000\n"
              "/news.html,2,1,4000\n");
    // 10.0.0.1 enters at 23:50 and comes back 20 minutes later, after midnight
    // and in the second log: still one visit. 10.0.0.2 returns after 65 minutes.
    EXPECT_EQ(csv("Entry Pages"),
              "Entry Page,Hits,Order\n"
              "/index.html,2,1\n"
              "/news.html,1,2\n");
}

TEST_F(ReadCommand, AppendingFromATypedDateReadsThatWholeDay) {
    ASSERT_EQ(read({fixture("append-first.log")}).status, 0);
    // An explicit --from takes the place of the last record held as the starting point. All three
    // lines now count, the repeated hit among them, so /news.html reaches 3 where the plain append
    // gives 2.
    const CliRun run = read({"--append", "--from", "05/01/04", fixture("append-second.log")});
    EXPECT_EQ(run.err, summary(1, 3, 0));
    EXPECT_EQ(csv("File Summary"),
              "File,Hits,Order,Bytes\n"
              "/news.html,3,1,6000\n"
              "/index.html,2,2,2000\n");
}

TEST_F(ReadCommand, WithoutAppendTheDatabaseIsReplaced) {
    ASSERT_EQ(read({fixture("combined.log")}).status, 0);
    ASSERT_EQ(read({fixture("append-second.log")}).status, 0);
    // Only the three hits of the second log remain.
    EXPECT_EQ(csv("File Summary"),
              "File,Hits,Order,Bytes\n"
              "/news.html,2,1,4000\n"
              "/index.html,1,2,1000\n");
}

TEST_F(ReadCommand, AppendingToAMissingDatabaseCreatesIt) {
    // With no record held there is no date to continue from, so the line that counts as outside in
    // the append above is added here.
    const CliRun run = read({"--append", fixture("append-second.log")});
    EXPECT_EQ(run.err, summary(1, 3, 0));
}

TEST_F(ReadCommand, SeveralLogsAreReadInOrder) {
    // Two logs in one run go into the same database without --append. No starting date applies
    // between them, so the repeated hit is kept: 2 + 3 = 5 records. The visit that crosses from
    // one log into the other still counts once among the entry pages.
    const CliRun run = read({fixture("append-first.log"), fixture("append-second.log")});
    EXPECT_EQ(run.err, summary(2, 5, 0));
    EXPECT_EQ(csv("Entry Pages"),
              "Entry Page,Hits,Order\n"
              "/index.html,2,1\n"
              "/news.html,1,2\n");
}

TEST_F(ReadCommand, TheDateRangeCoversWholeDaysInTheUsersOrder) {
    // The log has 3 hits on 5 January 2004 and 4 on 6 January, so added and outside always sum to
    // 7. Both ends of a range are inclusive. Dates are read day first by default, month first with
    // --date-format 2 and year first with 1: 06/01/04, 01/06/04 and 04/01/06 all mean 6 January. A
    // range that leaves no hit is still a success.
    const struct {
        std::vector<std::string> range;
        int added;
        int outside;
    } cases[] = {
        {{"--from", "06/01/04"}, 4, 3},
        {{"--to", "05/01/04"}, 3, 4},
        {{"--from", "05/01/04", "--to", "05/01/04"}, 3, 4},
        {{"--from", "01/06/04", "--date-format", "2"}, 4, 3},
        {{"--from", "04/01/06", "--date-format", "1"}, 4, 3},
        {{"--from", "07/01/04"}, 0, 7},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{fixture("combined.log")};
        args.insert(args.end(), c.range.begin(), c.range.end());
        const CliRun run = read(args);
        EXPECT_EQ(run.status, 0) << c.range[1];
        EXPECT_EQ(run.err, summary(1, c.added, c.outside)) << c.range[1];
    }
}

// Four lines of text and three empty ones: not one access-log line, so the
// read is refused and the database already there stays as it was.
TEST_F(ReadCommand, ALogWithoutAnyAccessLogLineIsRefused) {
    ASSERT_EQ(read({fixture("combined.log")}).status, 0);
    const std::string before = sandbox.read("site.twx");
    const CliRun run = read({"--append", fixture("garbage.log")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "trawlex-cli: " + fixture("garbage.log") + ": no access-log lines (no layout fits; tried " + Tried + ")\n");
    EXPECT_EQ(sandbox.read("site.twx"), before);

    sandbox.write("passwd", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/bin/sh\n");
    // Run directly because the read helper would add the path of the existing database. A refused
    // read must not leave a new, empty file behind either.
    const CliRun fresh = sandbox.run({"read", sandbox.path("passwd"), "--db", sandbox.path("new.twx")});
    EXPECT_EQ(fresh.status, 2);
    EXPECT_EQ(fresh.err, "trawlex-cli: " + sandbox.path("passwd") + ": no access-log lines (no layout fits; tried " + Tried + ")\n");
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("new.twx")));
}

// Garbage among access-log lines is no hit; the summary says how much there was.
TEST_F(ReadCommand, LinesNotUnderstoodAreCountedInTheSummary) {
    // The garbage comes first, so the layout has to be found although the log opens with lines
    // that do not fit it.
    sandbox.write("mixed.log", sandbox.read(fixture("garbage.log")) + sandbox.read(fixture("combined.log")));
    const CliRun run = read({sandbox.path("mixed.log")});
    EXPECT_EQ(run.status, 0);
    // Of the garbage only the four lines of text are counted; the three empty ones go unmentioned.
    EXPECT_EQ(run.err, "Read 1 log (combined): 7 records added, 0 lines outside the date range, 4 lines not understood. Saved " +
                           db + ".\n");
    EXPECT_EQ(csv("File Summary"), CombinedFileSummary);
}

// More distinct URLs than 16-bit ids hold: each keeps its own row, the
// database is written in the wider layout, and the program takes it back as
// a database to append to.
TEST_F(ReadCommand, ALogOfManyDistinctUrlsKeepsEveryOneAndStaysADatabase) {
    // Anything above 65,536, the number of values 16 bits can hold, would do.
    constexpr int Urls = 70000;
    std::string log;
    for (int i = 0; i < Urls; ++i) {
        log += "10.0.0.1 - - [05/Jan/2004:10:00:00 +0000] \"GET /item?id=" + std::to_string(i) +
               " HTTP/1.1\" 200 1 \"-\" \"Agent\"\n";
    }
    sandbox.write("busy.log", log);
    ASSERT_EQ(read({sandbox.path("busy.log")}).status, 0);
    // The length is given because the literal starts with zero bytes; built without it, the
    // expected string would be empty.
    EXPECT_EQ(sandbox.read("site.twx").substr(0, 8), std::string("\0\0\0\0\0\0\0\x40", 8));  // 2.0

    sandbox.write("later.log", "10.0.0.1 - - [06/Jan/2004:10:00:00 +0000] \"GET /later HTTP/1.1\" 200 1 \"-\" \"A\"\n");
    const CliRun appended = read({"--append", sandbox.path("later.log")});
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(appended.err, summary(1, 1, 0));

    const std::vector<std::string> rows = lines(csv("File Summary"));
    ASSERT_EQ(rows.size(), std::size_t{Urls} + 2);  // the heading, and the URLs with the later one
    std::set<std::string> files;
    // Starts at 1 to skip the heading. Cutting at the first comma yields the file name because
    // none of these URLs contains a comma.
    for (std::size_t i = 1; i < rows.size(); ++i) files.insert(rows[i].substr(0, rows[i].find(',')));
    // A set drops duplicates, so this size proves that no two rows carry the same name, which the
    // row count alone would not show.
    EXPECT_EQ(files.size(), std::size_t{Urls} + 1);
    EXPECT_EQ(files.count("Unknown ID"), 0u);
    EXPECT_EQ(files.count("/item?id=69999"), 1u);
    EXPECT_EQ(files.count("/later"), 1u);
}

TEST_F(ReadCommand, AMissingLogLeavesTheDatabaseAsItWas) {
    ASSERT_EQ(read({fixture("combined.log")}).status, 0);
    const std::string before = sandbox.read("site.twx");
    const std::string missing = sandbox.path("missing.log");
    // Checked before anything is read, wherever it stands in the list.
    const CliRun run = read({"--append", fixture("append-second.log"), missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "trawlex-cli: " + missing + ": cannot open file (no such file)\n");
    // The readable log stands first in the list, so a run that stopped only on reaching the
    // missing one could already have changed these bytes.
    EXPECT_EQ(sandbox.read("site.twx"), before);
}

TEST_F(ReadCommand, ADamagedDatabaseIsNotAppendedTo) {
    // The version of the format, then a count that the file cannot hold.
    const std::string damaged("\xa4\x70\x3d\x0a\xd7\xa3\xf0\x3f\x04\x00\x00\x00\xff\xff", 14);
    // The explicit length of 14 above keeps the zero bytes inside the data; without it the text
    // would end at the first of them.
    sandbox.write("site.twx", damaged);
    const CliRun run = read({"--append", fixture("combined.log")});
    EXPECT_EQ(run.status, 2);
    // Finding the prefix at position 0 means the message starts with it; the detail after it is
    // left open, but it must fit on the same line.
    EXPECT_EQ(run.err.rfind("trawlex-cli: " + db + ": damaged database file: ", 0), 0u) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u);
    EXPECT_EQ(sandbox.read("site.twx"), damaged);
}

TEST_F(ReadCommand, AFileThatIsNoDatabaseIsNeverReplaced) {
    // The log and the database swapped on the command line.
    const std::string log = "203.0.113.9 - - [05/Jan/2004:10:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n";
    sandbox.write("site.twx", log);
    // Run without --append, when an existing database would simply be replaced, so the check on
    // the target has to happen on this path too.
    const CliRun run = read({fixture("combined.log")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "trawlex-cli: " + db + ": not a database file; it is left as it is\n");
    EXPECT_EQ(sandbox.read("site.twx"), log);
}

TEST_F(ReadCommand, AFailedSaveNamesTheDatabase) {
    // The folder does not exist, so the file cannot be created. The log itself is good, which
    // leaves saving as the step that fails.
    const std::string unwritable = sandbox.path("no-such-folder/site.twx");
    const CliRun run = sandbox.run({"read", fixture("combined.log"), "--db", unwritable});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("trawlex-cli: " + unwritable + ": cannot write database file", 0), 0u) << run.err;
}

}  // namespace
}  // namespace trawlex::testing
