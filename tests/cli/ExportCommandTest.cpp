// trawlex-cli export: one row per hit with every field, from a log or a database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "warehouse/HitColumns.h"

namespace trawlex::testing {
namespace {

// Exports logs and databases and looks at the rows that come out. JSON lines have no heading, so
// row n is hit n counted from 0, while TSV puts the column names first. The database tests run
// read beforehand and show which fields survive being stored and what stands in for those that
// don't. The table of layouts exports logs directly, so the values there come straight from each
// layout's fields and options.
TEST(ExportCommand, AJsonLineHoldsEveryFieldOfItsHit) {
    CliSandbox sandbox;
    const CliRun run = sandbox.run({"export", fixture("combined.log"), "--format", "jsonl"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = lines(run.out);
    // Fatal, because the rows are indexed below.
    ASSERT_EQ(rows.size(), 7u);
    // The whole line is compared, which fixes the order of the fields too. Several values are
    // derived: 23:50 at an offset of 60 minutes is 22:50 UTC, and the query "web+log%20tools"
    // becomes the search string "web log tools". A time served that was not logged is -1, since 0
    // could be a real measurement, and source lines count from 1.
    EXPECT_EQ(rows[0],
              "{\"time\":\"2004-01-05T23:50:00+01:00\",\"utc_offset\":60,\"time_utc\":\"2004-01-05T22:50:00Z\","
              "\"client_address\":\"10.0.0.1\",\"request_type\":\"GET\",\"file\":\"/index.html\",\"protocol\":\"HTTP/1.1\","
              "\"code\":200,\"bytes\":1000,\"referrer\":\"http://www.google.com/search?q=web+log%20tools&hl=en\","
              "\"referrer_domain\":\"www.google.com\",\"referrer_domain_partial\":\"google.com\","
              "\"referrer_domain_full\":\"google\",\"search_string\":\"web log tools\",\"has_search_string\":true,"
              "\"user_agent\":\"Mozilla/5.0 (X11)\",\"is_image\":false,\"is_page\":true,\"virtual_host\":\"\","
              "\"time_served_us\":-1,\"agent_class\":\"Unknown\",\"country\":\"Private network\","
              "\"country_name\":\"Private network\",\"source_file\":\"" +
                  fixture("combined.log") + "\",\"source_line\":1}");
    // A hit logged with "-" bytes.
    EXPECT_NE(rows[5].find("\"code\":404,\"bytes\":0,"), std::string::npos) << rows[5];
}

TEST(ExportCommand, TsvHasTheColumnsOfTheTableAndADatabaseGivesWhatItKeeps) {
    CliSandbox sandbox;
    const CliRun tsv = sandbox.run({"export", fixture("combined.log"), "--format", "tsv"});
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const std::vector<std::string> rows = lines(tsv.out);
    // The heading and the seven hits.
    ASSERT_EQ(rows.size(), 8u);
    std::string heading;
    // Joined from the program's own list of columns, with a tab before each name but the first, so
    // a column added there needs no change here.
    for (const std::string& name : warehouse::exportColumnNames()) heading += (heading.empty() ? "" : "\t") + name;
    EXPECT_EQ(rows[0], heading);

    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", sandbox.path("site.twx")}).status, 0);
    // The command is the same for a database as for a log; no option says which of the two it is
    // given.
    const CliRun fromDatabase = sandbox.run({"export", sandbox.path("site.twx"), "--format", "jsonl"});
    ASSERT_EQ(fromDatabase.status, 0) << fromDatabase.err;
    const std::vector<std::string> records = lines(fromDatabase.out);
    ASSERT_EQ(records.size(), 7u);
    // A database keeps the wall clock but not the zone, the protocol or the line.
    EXPECT_EQ(records[0].rfind("{\"time\":\"2004-01-05T23:50:00\",\"utc_offset\":0,\"time_utc\":null,", 0), 0u)
        << records[0];
    // What the database doesn't keep is still written, with an empty text or 0, so rows from
    // either source have the same fields. The closing brace in the next check pins the source
    // fields to the end of the row.
    EXPECT_NE(records[0].find("\"protocol\":\"\""), std::string::npos);
    EXPECT_NE(records[0].find("\"source_file\":\"\",\"source_line\":0}"), std::string::npos) << records[0];
}

// A database read with a layout that logs them keeps each hit's virtual
// host and time served, and export hands both on.
TEST(ExportCommand, ADatabaseGivesTheVirtualHostAndTimeServedOfEachHit) {
    CliSandbox sandbox;
    // The port belongs to the logged field but not to the host: "shop.example:80" is expected as
    // "shop.example".
    sandbox.write("vhost.log",
                  "shop.example:80 10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\"\n");
    // One second later than the hit above, because an append starts one second after the last
    // record; the same second would be left out.
    sandbox.write("timed.log",
                  "10.0.0.2 - - [05/Jan/2004:10:00:01 +0100] \"GET /b.html HTTP/1.1\" 200 1 \"-\" \"x\" 0.250\n");
    const std::string db = sandbox.path("site.twx");
    // The two logs need different layouts, hence two reads into one database: the first logs a
    // host and no time served, the second the reverse.
    ASSERT_EQ(sandbox.run({"read", sandbox.path("vhost.log"), "--db", db, "--log-layout", "vhost_combined"}).status, 0);
    // The two raw strings join into one argument. The space that ends the first is part of the
    // layout and keeps $status apart from $body_bytes_sent.
    ASSERT_EQ(sandbox.run({"read", sandbox.path("timed.log"), "--db", db, "--append", "--log-layout",
                           R"($remote_addr - $remote_user [$time_local] "$request" $status )"
                           R"($body_bytes_sent "$http_referer" "$http_user_agent" $request_time)"})
                  .status,
              0);
    const CliRun run = sandbox.run({"export", db, "--format", "jsonl"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> records = lines(run.out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].find("\"virtual_host\":\"shop.example\",\"time_served_us\":-1,"), std::string::npos)
        << records[0];
    EXPECT_NE(records[1].find("\"virtual_host\":\"\",\"time_served_us\":250000,"), std::string::npos) << records[1];
}

// A log is read with the layout read would choose for it, so each layout's
// own fields (virtual host, time served, zone) reach the rows.
TEST(ExportCommand, ALogIsReadWithTheLayoutReadChoosesForIt) {
    struct Case {
        std::string log;
        std::vector<std::string> options;
        // The number of rows in the whole export; the next member is the index, from 0, of the one
        // row looked at.
        std::size_t rows;
        std::size_t row;
        std::vector<std::string> expected;  // parts of that row
    };
    const std::vector<Case> cases = {
        {"vhost_combined.log", {}, 5, 3,
         {"\"time\":\"2004-01-06T00:12:00+01:00\",\"utc_offset\":60,\"time_utc\":\"2004-01-05T23:12:00Z\"",
          "\"request_type\":\"POST\",\"file\":\"/comment.php\",\"protocol\":\"HTTP/2.0\",\"code\":302,\"bytes\":0,",
          "\"virtual_host\":\"blog.example\",\"time_served_us\":-1,", "\"source_line\":4}"}},
        {"nginx.jsonl", {}, 4, 2,
         {"\"time\":\"2024-01-05T08:00:00-05:00\",\"utc_offset\":-300,\"time_utc\":\"2024-01-05T13:00:00Z\"",
          "\"client_address\":\"10.0.0.5\",\"request_type\":\"POST\",\"file\":\"/form\",\"protocol\":\"HTTP/2.0\"",
          "\"virtual_host\":\"www.example\",\"time_served_us\":1500000,", "\"source_line\":3}"}},
        // Caddy's shape in the same file; the line that is no JSON is passed over.
        {"nginx.jsonl", {}, 4, 3,
         {"\"time\":\"2024-01-05T12:55:36+00:00\",\"utc_offset\":0,", "\"file\":\"/c?x=1\"",
          "\"virtual_host\":\"caddy.example\",\"time_served_us\":2500,", "\"source_line\":5}"}},
        // Times converted to UTC carry UTC's offset: the same instant.
        {"nginx.jsonl", {"--time-zone", "UTC"}, 4, 2,
         {"\"time\":\"2024-01-05T13:00:00+00:00\",\"utc_offset\":0,\"time_utc\":\"2024-01-05T13:00:00Z\""}},
        {"combined.log", {"--time-zone", "UTC"}, 7, 0,
         {"\"time\":\"2004-01-05T22:50:00+00:00\",\"utc_offset\":0,\"time_utc\":\"2004-01-05T22:50:00Z\"",
          "\"protocol\":\"HTTP/1.1\""}},
        {"combined.log", {"--time-zone", "America/New_York"}, 7, 0,
         {"\"time\":\"2004-01-05T17:50:00-05:00\",\"utc_offset\":-300,\"time_utc\":\"2004-01-05T22:50:00Z\""}},
        // A host named by the file name, for a layout that logs none.
        {"combined.log", {"--host-patterns", "comb*.log=files.example"}, 7, 0,
         {"\"virtual_host\":\"files.example\","}},
        // Behind a proxy: the client is the first address X-Forwarded-For lists.
        {"proxied.log",
         {"--log-layout",
          R"($remote_addr - $remote_user [$time_local] "$request" $status $body_bytes_sent "$http_referer" )"
          R"("$http_user_agent" "$http_x_forwarded_for")",
          "--x-forwarded-for"},
         2, 0, {"\"client_address\":\"203.0.113.7\",", "\"file\":\"/behind.html\""}},
        {"proxied.log", {"--own-layout", R"($remote_addr - $remote_user [$time_local] "$request" $status )"
                                         R"($body_bytes_sent "$http_referer" "$http_user_agent" "$http_x_forwarded_for")"},
         2, 1, {"\"client_address\":\"10.0.0.254\","}},
        // The layout named rather than detected.
        {"vhost_combined.log", {"--log-layout", "vhost_combined"}, 5, 0, {"\"virtual_host\":\"shop.example\","}},
    };
    for (const Case& c : cases) {
        // A sandbox for each case, so nothing an earlier export left behind can influence the
        // next.
        CliSandbox sandbox;
        std::vector<std::string> args{"export", fixture(c.log), "--format", "jsonl"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = sandbox.run(args);
        ASSERT_EQ(run.status, 0) << c.log << ": " << run.err;
        const std::vector<std::string> rows = lines(run.out);
        // Also guards the index c.row used below.
        ASSERT_EQ(rows.size(), c.rows) << c.log;
        // Parts are compared instead of whole rows, but a part that spans several fields still
        // checks that they stand side by side in that order.
        for (const std::string& part : c.expected) {
            EXPECT_NE(rows[c.row].find(part), std::string::npos) << c.log << " row " << c.row << " lacks " << part
                                                                 << "\n" << rows[c.row];
        }
    }
}

TEST(ExportCommand, ALogNoLayoutFitsIsRefusedWithTheLayoutsTried) {
    CliSandbox sandbox;
    const CliRun run = sandbox.run({"export", fixture("garbage.log"), "--format", "tsv"});
    EXPECT_EQ(run.status, 2);
    // The text sought stops at a comma inside the list of layouts, so the ones after w3c can
    // change without breaking the test.
    EXPECT_NE(run.err.find("garbage.log: no access-log lines (no layout fits; tried json, w3c,"), std::string::npos)
        << run.err;
}

TEST(ExportCommand, AnUnreadableLogFailsWithStatusTwo) {
    CliSandbox sandbox;
    // No format is given, as the run has to fail on the file before any row is written in one.
    const CliRun run = sandbox.run({"export", sandbox.path("missing.log")});
    EXPECT_EQ(run.status, 2);
    // Only the file's name is required, which leaves the wording of the reason open.
    EXPECT_NE(run.err.find("missing.log"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace trawlex::testing
