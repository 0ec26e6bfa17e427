// trawlex-cli export: one row per hit with every field, from a log or a database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "warehouse/HitColumns.h"

namespace trawlex::testing {
namespace {

TEST(ExportCommand, AJsonLineHoldsEveryFieldOfItsHit) {
    CliSandbox sandbox;
    const CliRun run = sandbox.run({"export", fixture("combined.log"), "--format", "jsonl"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = lines(run.out);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0],
              "{\"time\":\"2004-01-05T23:50:00+01:00\",\"utc_offset\":60,\"time_utc\":\"2004-01-05T22:50:00Z\","
              "\"client_address\":\"10.0.0.1\",\"request_type\":\"GET\",\"file\":\"/index.html\",\"protocol\":\"HTTP/1.1\","
              "\"code\":200,\"bytes\":1000,\"referrer\":\"http://www.google.com/search?q=web+log%20tools&hl=en\","
              "\"referrer_domain\":\"www.google.com\",\"referrer_domain_partial\":\"google.com\","
              "\"referrer_domain_full\":\"google\",\"search_string\":\"web log tools\",\"has_search_string\":true,"
              "\"user_agent\":\"Mozilla/5.0 (X11)\",\"is_image\":false,\"is_page\":true,\"virtual_host\":\"\","
              "\"time_served_us\":-1,\"source_file\":\"" +
                  fixture("combined.log") + "\",\"source_line\":1}");
    // A hit logged with "-" bytes.
    EXPECT_NE(rows[5].find("\"code\":404,\"bytes\":0,"), std::string::npos) << rows[5];
}

TEST(ExportCommand, TsvHasTheColumnsOfTheTableAndADatabaseGivesWhatItKeeps) {
    CliSandbox sandbox;
    const CliRun tsv = sandbox.run({"export", fixture("combined.log"), "--format", "tsv"});
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const std::vector<std::string> rows = lines(tsv.out);
    ASSERT_EQ(rows.size(), 8u);
    std::string heading;
    for (const std::string& name : warehouse::exportColumnNames()) heading += (heading.empty() ? "" : "\t") + name;
    EXPECT_EQ(rows[0], heading);

    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", sandbox.path("site.twx")}).status, 0);
    const CliRun fromDatabase = sandbox.run({"export", sandbox.path("site.twx"), "--format", "jsonl"});
    ASSERT_EQ(fromDatabase.status, 0) << fromDatabase.err;
    const std::vector<std::string> records = lines(fromDatabase.out);
    ASSERT_EQ(records.size(), 7u);
    // A database keeps the wall clock but not the zone, the protocol or the line.
    EXPECT_EQ(records[0].rfind("{\"time\":\"2004-01-05T23:50:00\",\"utc_offset\":0,\"time_utc\":null,", 0), 0u)
        << records[0];
    EXPECT_NE(records[0].find("\"protocol\":\"\""), std::string::npos);
    EXPECT_NE(records[0].find("\"source_file\":\"\",\"source_line\":0}"), std::string::npos) << records[0];
}

// A database read with a layout that logs them keeps each hit's virtual
// host and time served, and export hands both on.
TEST(ExportCommand, ADatabaseGivesTheVirtualHostAndTimeServedOfEachHit) {
    CliSandbox sandbox;
    sandbox.write("vhost.log",
                  "shop.example:80 10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 1 \"-\" \"x\"\n");
    sandbox.write("timed.log",
                  "10.0.0.2 - - [05/Jan/2004:10:00:01 +0100] \"GET /b.html HTTP/1.1\" 200 1 \"-\" \"x\" 0.250\n");
    const std::string db = sandbox.path("site.twx");
    ASSERT_EQ(sandbox.run({"read", sandbox.path("vhost.log"), "--db", db, "--log-layout", "vhost_combined"}).status, 0);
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

TEST(ExportCommand, AnUnreadableLogFailsWithStatusTwo) {
    CliSandbox sandbox;
    const CliRun run = sandbox.run({"export", sandbox.path("missing.log")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("missing.log"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace trawlex::testing
