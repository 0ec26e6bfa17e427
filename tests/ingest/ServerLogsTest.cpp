// The server's own access logs offered on an empty database, found in a fake
// /var/log tree.
#include "ingest/ServerLogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

// Each group of names pins one rule: only the nginx and httpd folders yield logs here, a rotation
// must follow the full log name after a dot, and a plain access.log in another folder does not
// count.
TEST(ServerLogs, FindsNginxApacheAndHttpdLogsWithTheirRotationsInOrder) {
    testing::ScratchFolder root;
    for (const char* folder : {"var/log/nginx", "var/log/apache2", "var/log/httpd", "var/log/other"}) {
        std::filesystem::create_directories(root.path / folder);
    }
    // Written out of order on purpose. As text ".10.gz" sorts before ".2.gz", so the expected list
    // holds only if rotations are ordered by number. "access.logger" starts like the log but has
    // no dot after the name.
    for (const char* file : {"var/log/nginx/access.log.10.gz", "var/log/nginx/access.log", "var/log/nginx/access.log.2.gz",
                             "var/log/nginx/access.log.1", "var/log/nginx/error.log", "var/log/nginx/access.logger",
                             "var/log/httpd/access_log", "var/log/other/access.log"}) {
        root.writeFile(file, "x\n");
    }
    // A folder of the log's name is not a log.
    std::filesystem::create_directories(root.path / "var/log/apache2/access.log.d");
    const std::string base = root.path.string() + "/var/log/";
    // nginx comes before httpd although the alphabet says otherwise, and every path keeps the root
    // in front.
    EXPECT_EQ(serverAccessLogs(root.path),
              (std::vector<std::string>{base + "nginx/access.log", base + "nginx/access.log.1",
                                        base + "nginx/access.log.2.gz", base + "nginx/access.log.10.gz",
                                        base + "httpd/access_log"}));
}

TEST(ServerLogs, AMissingTreeFindsNothingAndTheRootComesFromTheEnvironment) {
    EXPECT_TRUE(serverAccessLogs("/nonexistent/trawlex-root").empty());
    // The last argument overwrites a value already set. The variable belongs to the whole process,
    // so it is removed again below, which also lets the default "/" be checked.
    setenv("TRAWLEX_LOG_ROOT", "/tmp/fake-root", 1);
    EXPECT_EQ(serverLogRoot(), std::filesystem::path("/tmp/fake-root"));
    unsetenv("TRAWLEX_LOG_ROOT");
    EXPECT_EQ(serverLogRoot(), std::filesystem::path("/"));
}

}  // namespace
}  // namespace trawlex
