/*
 * Writes a configuration for a private server, starts it as a child process and waits until it
 * answers a query. The ports are chosen in the constructor, so addresses are known before start(),
 * and shards or HTTPS must be set before it because start() writes the configuration. pid is the
 * shared state: above 0 a child is held, and the ways of ending it reap it and set pid back to 0.
 * Ports and data folder stay the same for the object's life, so a server can be killed and started
 * again on its own data.
 */
#include "cli/ClickHouseServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "warehouse/CurlTransport.h"
#include "warehouse/WarehouseAddress.h"

extern char** environ;

namespace trawlex::testing {

namespace {

// A port no one listens on now: the system's pick for a socket bound to port 0.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    // bind gives the socket its port and getsockname then reads the number back into address. The
    // order of the tests keeps a failed socket call from reaching bind.
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (s >= 0) close(s);
        throw std::runtime_error("no free loopback port");
    }
    // The socket never listened or connected, so the port can be bound again as soon as it is
    // closed.
    close(s);
    return ntohs(address.sin_port);
}

}  // namespace

// Asks whether the program may be executed, not merely whether it is there.
bool clickHouseInstalled() { return access(ClickHouseServerProgram, X_OK) == 0; }

ClickHouseServer::ClickHouseServer() : http(freePort()), tcp(freePort()) {}

ClickHouseServer::~ClickHouseServer() {
    // The members are destroyed after this body, so the server has ended before its folder goes.
    if (pid > 0) stop();
}

void ClickHouseServer::shardsWith(const std::vector<int>& tcpPorts) { shards = tcpPorts; }

void ClickHouseServer::httpsWith(const std::string& certificateFile, const std::string& keyFile) {
    certificate = certificateFile;
    key = keyFile;
    // A port other than 0 is also the switch that makes writeConfiguration() add the HTTPS part.
    https = freePort();
}

void ClickHouseServer::writeConfiguration() {
    const std::string root = folder.path.string();
    std::ofstream config(folder.file("config.xml"));
    config << "<?xml version=\"1.0\"?>\n<yandex>\n"
           << "<logger><level>warning</level><log>" << root << "/server.log</log><errorlog>" << root
           << "/error.log</errorlog></logger>\n"
           << "<listen_host>127.0.0.1</listen_host>\n"
           << "<http_port>" << http << "</http_port>\n<tcp_port>" << tcp << "</tcp_port>\n"
           << "<path>" << root << "/data/</path>\n<tmp_path>" << root << "/tmp/</tmp_path>\n"
           << "<users_config>" << root << "/users.xml</users_config>\n"
           << "<default_profile>default</default_profile>\n<default_database>default</default_database>\n"
           << "<mark_cache_size>67108864</mark_cache_size>\n<uncompressed_cache_size>67108864</uncompressed_cache_size>\n"
           << "<max_concurrent_queries>20</max_concurrent_queries>\n";
    if (https) {
        config << "<https_port>" << https << "</https_port>\n<openSSL><server><certificateFile>" << certificate
               << "</certificateFile><privateKeyFile>" << key
               << "</privateKeyFile><verificationMode>none</verificationMode><loadDefaultCAFile>false</loadDefaultCAFile>"
               << "</server></openSSL>\n";
    }
    if (!shards.empty()) {
        config << "<remote_servers><shards>\n";
        // Each port becomes a shard with a single replica: ports 9001 and 9002 give two shards on
        // this machine.
        for (const int port : shards) {
            config << "<shard><replica><host>127.0.0.1</host><port>" << port << "</port></replica></shard>\n";
        }
        config << "</shards></remote_servers>\n";
    }
    config << "</yandex>\n";
    std::ofstream users(folder.file("users.xml"));
    const auto user = [&](const char* name, const char* password) {
        users << "<" << name << "><password>" << password << "</password><networks><ip>127.0.0.1</ip></networks>"
              << "<profile>default</profile><quota>default</quota></" << name << ">\n";
    };
    // With insert_distributed_sync an insert into a Distributed table returns after the shards
    // have the rows, so a test can read them back at once.
    users << "<?xml version=\"1.0\"?>\n<yandex>\n"
          << "<profiles><default><max_memory_usage>2000000000</max_memory_usage>"
          << "<insert_distributed_sync>1</insert_distributed_sync></default></profiles>\n<users>\n";
    // query() relies on this user having an empty password.
    user("default", "");
    user("trawlex", Password);
    users << "</users>\n<quotas><default></default></quotas>\n</yandex>\n";
}

// Call it while no server is running, since pid can hold just one child. It returns once the
// server has answered, or throws with pid back at 0.
void ClickHouseServer::start() {
    writeConfiguration();
    const std::string configArg = "--config-file=" + folder.file("config.xml");
    const std::string log = folder.file("console.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors are opened separately on one file. Appending keeps them from overwriting
    // each other, and keeps what an earlier start wrote.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char* argv[] = {const_cast<char*>(ClickHouseServerProgram), const_cast<char*>(configArg.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ClickHouseServerProgram, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start clickhouse-server");
    pid = child;
    // Ready when it answers; a server that dies or stays silent for 60 s fails the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Once it has ended this call reaps it, so pid is
        // cleared to keep a later kill() from signalling a number that may belong to another
        // process.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            std::ifstream in(log);
            throw std::runtime_error("clickhouse-server ended at start: " +
                                     std::string(std::istreambuf_iterator<char>(in), {}));
        }
        try {
            // An exception here just means not ready yet, for instance a refused connection, and
            // the loop tries again.
            if (query("SELECT 1") == "1\n") return;
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Ends the silent server before throwing, so that a failed start leaves no process behind.
    kill();
    throw std::runtime_error("clickhouse-server did not answer within 60 s");
}

void ClickHouseServer::kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no time limit.
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// Gives the server 20 seconds to close down by itself, then falls back to kill(), which also reaps
// it. Without a running server it does nothing.
void ClickHouseServer::stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill();
}

// The address carries the HTTP port; the native port goes into shardsWith() instead.
std::string ClickHouseServer::address(const std::string& qualifiedTable) const {
    return "clickhouse://127.0.0.1:" + std::to_string(http) + "/" + qualifiedTable;
}

std::string ClickHouseServer::query(const std::string& sql) const {
    warehouse::WarehouseAddress where;
    where.host = "127.0.0.1";
    where.port = http;
    warehouse::TransportLimits limits;
    // A short limit for connecting, so that start() can soon look again whether the server has
    // died.
    limits.connectSeconds = 2;
    limits.answerSeconds = 60;
    warehouse::CurlTransport transport(where, {}, limits);
    return transport.post(sql, "");
}

}  // namespace trawlex::testing
