// End to end: two programs changing one database. A command that changes it
// holds it from its load to its save, so a second one waits (or with
// --no-wait is refused, exit 2), and no save replaces a file that is no
// longer the one loaded. A database reached through a link keeps the link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

namespace fs = std::filesystem;

// `lines` hits on one day of January 2004, a second apart from 10:00 on.
std::string dayOfHits(int day, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        char when[64];
        std::snprintf(when, sizeof when, "%02d/Jan/2004:%02d:%02d:%02d +0000", day, 10 + i / 3600, i / 60 % 60, i % 60);
        text += "10.0.0." + std::to_string(i % 200) + " - - [" + when + "] \"GET /page" + std::to_string(i % 30) +
                ".html HTTP/1.1\" 200 100 \"-\" \"Agent\"\n";
    }
    return text;
}

class SharedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.write("day1.log", dayOfHits(1, 100));
        sandbox.write("day2.log", dayOfHits(2, 200));
        sandbox.write("day3.log", dayOfHits(3, 400));
        ASSERT_EQ(sandbox.run({"read", sandbox.path("day1.log"), "--db", db}).status, 0);
    }

    std::string hits(const std::string& database) const {
        const CliRun run = sandbox.run({"show", database, "--type", "total", "--format", "csv"});
        const std::vector<std::string> rows = lines(run.out);
        return rows.size() > 1 ? rows[1].substr(0, rows[1].find(',', 5)) : run.err;
    }
    bool holds(const std::string& command, const std::string& name) const {
        return sandbox.run({command == "view" ? "views" : "show", db}).out.find(name) != std::string::npos ||
               (command == "filter" &&
                sandbox.run({"show", db, "--filter", name, "--type", "total"}).status == 0);
    }

    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
};

// Holds the lock a changing command takes, as another trawlex-cli would.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) { flock(fd, LOCK_EX); }
    ~ForeignLock() { release(); }
    void release() {
        if (fd >= 0) close(fd);
        fd = -1;
    }

private:
    int fd;
};

TEST_F(SharedDatabase, ASecondWriterWaitsOrWithNoWaitIsRefused) {
    const std::string before = sandbox.read("site.twx");
    ForeignLock other(db);
    const CliRun refused = sandbox.run({"view", "add", "Mine", "--db", db, "--type", "summary", "--columns", "File",
                                        "--no-wait"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("another program is changing this database"), std::string::npos) << refused.err;
    EXPECT_EQ(sandbox.read("site.twx"), before);

    const int waiting = sandbox.start({"read", "--append", sandbox.path("day2.log"), "--db", db});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    int status = 0;
    EXPECT_EQ(waitpid(waiting, &status, WNOHANG), 0) << "the append did not wait for the lock";
    EXPECT_EQ(sandbox.read("site.twx"), before);
    other.release();
    const CliRun appended = sandbox.finish(waiting);
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(hits(db), "Hits,300");
}

TEST_F(SharedDatabase, RacingAppendsAndDefinitionsAllKeepTheirChanges) {
    for (int round = 0; round < 8; ++round) {
        ASSERT_EQ(sandbox.run({"read", sandbox.path("day1.log"), "--db", db}).status, 0);
        const std::string view = "View" + std::to_string(round);
        const std::string filter = "Set" + std::to_string(round);
        const std::vector<int> runs = {
            sandbox.start({"read", "--append", sandbox.path("day2.log"), "--db", db}),
            sandbox.start({"read", "--append", sandbox.path("day3.log"), "--db", db}),
            sandbox.start({"view", "add", view, "--db", db, "--type", "summary", "--columns", "File"}),
            sandbox.start({"filter", "add", filter, "--db", db}),
        };
        for (int pid : runs) EXPECT_EQ(sandbox.finish(pid).status, 0) << "round " << round;
        // Day 3 saved before day 2 leaves day 2 out: an append reads only
        // hits after the last one held. Nothing else may go missing.
        const std::string total = hits(db);
        EXPECT_TRUE(total == "Hits,700" || total == "Hits,500") << "round " << round << ": " << total;
        EXPECT_TRUE(holds("view", view)) << "round " << round;
        EXPECT_TRUE(holds("filter", filter)) << "round " << round;
    }
}

TEST_F(SharedDatabase, ADatabaseReplacedDuringAnAppendIsNotOverwritten) {
    std::string big;
    for (int day = 5; day < 25; ++day) big += dayOfHits(day, 20000);
    sandbox.write("big.log", big);
    const std::string other = sandbox.path("other.twx");
    ASSERT_EQ(sandbox.run({"read", sandbox.path("day3.log"), "--db", other}).status, 0);
    const std::string theirs = sandbox.read("other.twx");

    const int append = sandbox.start({"read", "--append", sandbox.path("big.log"), "--db", db});
    // Once the append holds the database, it has loaded it or is about to.
    bool held = false;
    for (int polls = 0; polls < 20000 && !held; ++polls) {
        const int fd = open(db.c_str(), O_RDONLY | O_CLOEXEC);
        held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(held) << "the append never held the database";
    fs::rename(other, db);  // a program that takes no lock
    const CliRun run = sandbox.finish(append);
    EXPECT_EQ(sandbox.read("site.twx"), theirs) << "the append overwrote the file put in place meanwhile";
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("changed by another program"), std::string::npos) << run.err;
}

TEST_F(SharedDatabase, SavingThroughALinkKeepsTheLinkAndChangesItsTarget) {
    fs::create_directory(sandbox.path("real"));
    fs::rename(db, sandbox.path("real/site.twx"));
    const std::string link = sandbox.path("link.twx");
    fs::create_symlink("real/site.twx", link);
    const CliRun run = sandbox.run({"read", "--append", sandbox.path("day2.log"), "--db", link});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(hits(sandbox.path("real/site.twx")), "Hits,300");
    for (const auto& entry : fs::directory_iterator(sandbox.path("real"))) {
        EXPECT_EQ(entry.path().filename(), "site.twx") << "left behind";
    }
}

}  // namespace
}  // namespace trawlex::testing
