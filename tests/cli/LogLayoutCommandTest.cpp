// End to end: logs of other layouts read without naming one, the layout
// named in the summary, and the layout and zone options refused with reasons.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

const char* const CaddyLog =
    R"({"level":"info","ts":1704459336.5,"msg":"handled request","request":{"remote_ip":"10.0.0.5","method":"GET","host":"c.example","uri":"/a.html","headers":{"User-Agent":["Agent/6"]}},"duration":0.0025,"size":4096,"status":200})"
    "\n"
    R"({"level":"info","ts":1704459337,"msg":"handled request","request":{"remote_ip":"10.0.0.5","method":"GET","host":"c.example","uri":"/b.html","headers":{}},"duration":0.001,"size":10,"status":404})"
    "\n"
    "not json at all\n";

const char* const NginxLog =
    R"(blog.example 10.0.0.3 - - [05/Jan/2024:13:55:36 +0100] "GET /a.html HTTP/1.1" 200 1024 "-" "Agent/4" 0.003)"
    "\n";

class LogLayoutCommand : public ::testing::Test {
protected:
    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");

    std::string fileSummary() {
        const CliRun run = sandbox.run({"show", db, "--view", "Default Records", "--format", "csv"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
};

TEST_F(LogLayoutCommand, JsonLinesAreFoundAndNamedInTheSummary) {
    sandbox.write("caddy.log", CaddyLog);
    const CliRun run = sandbox.run({"read", sandbox.path("caddy.log"), "--db", db});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Read 1 log (json): 2 records added, 0 lines outside the date range, 1 line not understood. "
                       "Saved " + db + ".\n");
    EXPECT_EQ(fileSummary(), "Date,File,Referrer,Code,Bytes\n"
                             "05/01/24-12:55:36,/a.html,,200,4096\n"
                             "05/01/24-12:55:37,/b.html,,404,10\n");
}

// Each log gets its own layout; the user's own layout string is one of the
// candidates, and --time-zone moves every hit into one zone.
TEST_F(LogLayoutCommand, EachLogOfARunGetsItsOwnLayout) {
    sandbox.write("caddy.log", CaddyLog);
    sandbox.write("nginx.log", NginxLog);
    const CliRun run = sandbox.run({"read", sandbox.path("nginx.log"), sandbox.path("caddy.log"), "--db", db,
                                    "--time-zone", "UTC", "--own-layout",
                                    R"($host $remote_addr - $remote_user [$time_local] "$request" $status )"
                                    R"($body_bytes_sent "$http_referer" "$http_user_agent" $request_time)"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Read 2 logs (" + sandbox.path("nginx.log") + ": own layout; " + sandbox.path("caddy.log") +
                           ": json): 3 records added"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(fileSummary(), "Date,File,Referrer,Code,Bytes\n"
                             "05/01/24-12:55:36,/a.html,,200,4096\n"
                             "05/01/24-12:55:36,/a.html,-,200,1024\n"
                             "05/01/24-12:55:37,/b.html,,404,10\n");
}

TEST_F(LogLayoutCommand, LayoutsAndZonesThatCannotBeUsedAreRefused) {
    sandbox.write("nginx.log", NginxLog);
    const CliRun layout = sandbox.run({"read", sandbox.path("nginx.log"), "--db", db, "--log-layout",
                                       R"(%h %l %u %t "%r" %>s %b "%{Referer "%{User-Agent}i")"});
    EXPECT_NE(layout.status, 0);
    EXPECT_EQ(layout.err, "trawlex-cli: --log-layout: %{Referer: no closing brace at column 26\n");
    const CliRun zone = sandbox.run({"show", sandbox.path("nginx.log"), "--time-zone", "Mars/Olympus"});
    EXPECT_NE(zone.status, 0);
    EXPECT_EQ(zone.err, "trawlex-cli: --time-zone: Mars/Olympus is not a known time zone\n");
    EXPECT_FALSE(std::filesystem::exists(db));
}

// A layout named outright is used as it is: lines that do not fit it are
// not understood, and a log with none that fit is refused.
TEST_F(LogLayoutCommand, ANamedLayoutIsNotGuessed) {
    sandbox.write("caddy.log", CaddyLog);
    const CliRun run = sandbox.run({"read", sandbox.path("caddy.log"), "--db", db, "--log-layout", "w3c"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "trawlex-cli: " + sandbox.path("caddy.log") + ": no access-log lines\n");
}

// Virtual hosts of a vhost_combined log: the hits of one host, or of all
// but one; a host-less hit is matched by an empty name.
TEST_F(LogLayoutCommand, HitsAreFilteredByVirtualHost) {
    sandbox.write("vhost.log",
                  R"(shop.example:443 10.0.0.1 - - [05/Jan/2024:10:00:00 +0000] "GET /a.html HTTP/1.1" 200 10 "-" "A")"
                  "\n"
                  R"(blog.example:80 10.0.0.2 - - [05/Jan/2024:10:00:05 +0000] "GET /b.html HTTP/1.1" 200 20 "-" "B")"
                  "\n");
    const auto files = [&](const std::vector<std::string>& criteria) {
        std::vector<std::string> args = {"show", sandbox.path("vhost.log"), "--view", "File Summary", "--format", "csv"};
        args.insert(args.end(), criteria.begin(), criteria.end());
        const CliRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    EXPECT_EQ(files({"--include-hosts", "shop.example"}), "File,Hits,Order,Bytes\n/a.html,1,1,10\n");
    EXPECT_EQ(files({"--exclude-hosts", "shop.example"}), "File,Hits,Order,Bytes\n/b.html,1,1,20\n");
    EXPECT_EQ(files({"--include-hosts", "elsewhere.example"}), "File,Hits,Order,Bytes\n");

    // Kept in a filter set of the database, reopened and chosen: the same rows.
    ASSERT_EQ(sandbox.run({"read", sandbox.path("vhost.log"), "--db", db}).status, 0);
    const CliRun added = sandbox.run({"filter", "add", "Not the shop", "--db", db, "--exclude-hosts", "shop.example"});
    ASSERT_EQ(added.status, 0) << added.err;
    const CliRun shown = sandbox.run({"show", db, "--view", "File Summary", "--format", "csv", "--filter", "Not the shop"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, files({"--exclude-hosts", "shop.example"}));

    // Host patterns that cannot be used are refused naming the entry.
    const CliRun bad = sandbox.run({"show", sandbox.path("vhost.log"), "--host-patterns", "a.log=a.example;b.log"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "trawlex-cli: --host-patterns: entry 2, 'b.log': no '=' between the file-name pattern and the "
                       "host\n");
}

}  // namespace
}  // namespace trawlex::testing
