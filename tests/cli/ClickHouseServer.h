// A ClickHouse server of the test's own: Debian's clickhouse-server started
// on free loopback ports with a temporary data folder and configuration, and
// stopped (its folder removed) when the object goes. A test without the
// server program installed skips (CLICKHOUSE_OR_SKIP).
#pragma once

#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace trawlex::testing {

constexpr const char* ClickHouseServerProgram = "/usr/sbin/clickhouse-server";
bool clickHouseInstalled();

#define CLICKHOUSE_OR_SKIP()                                                                            \
    if (!::trawlex::testing::clickHouseInstalled())                                                     \
    GTEST_SKIP() << "clickhouse-server is not installed (scripts/install-deps.sh installs it); "        \
                    "the ClickHouse tests need a real server"

class ClickHouseServer {
public:
    // The user "trawlex" with this password may do everything; the default
    // user has no password.
    static constexpr const char* Password = "pw-of-the-tests";

    ClickHouseServer();
    ~ClickHouseServer();
    ClickHouseServer(const ClickHouseServer&) = delete;
    ClickHouseServer& operator=(const ClickHouseServer&) = delete;

    // The servers of a cluster "shards" of one shard each, for a Distributed
    // table; set before start().
    void shardsWith(const std::vector<int>& tcpPorts);
    // Serves HTTPS too, with this certificate and key (PEM files); set before start().
    void httpsWith(const std::string& certificate, const std::string& key);
    int httpsPort() const { return https; }
    void start();
    // SIGKILL: the server goes as a crash or a pulled plug would take it.
    void kill();
    // SIGTERM and wait.
    void stop();
    bool running() const { return pid > 0; }

    int httpPort() const { return http; }
    int tcpPort() const { return tcp; }
    // "clickhouse://127.0.0.1:PORT/DB.TABLE"
    std::string address(const std::string& qualifiedTable) const;
    // Runs a query as the default user; the answer, or throws with the server's words.
    std::string query(const std::string& sql) const;

private:
    void writeConfiguration();
    ScratchFolder folder;
    int http = 0;
    int tcp = 0;
    int pid = 0;
    int https = 0;
    std::string certificate;
    std::string key;
    std::vector<int> shards;
};

}  // namespace trawlex::testing
