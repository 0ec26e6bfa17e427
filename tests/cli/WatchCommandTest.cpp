// `trawlex-cli watch --no-ui` against a writer in this process that appends
// and rotates its log while the watch runs: the database it leaves must be
// the one a fresh read of every line written makes, byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One line a second of log time, so the records have one order only.
std::string hit(int n) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "10.0.%d.%d - - [05/Jan/2004:%02d:%02d:%02d +0000] \"GET /page%d.html HTTP/1.1\" 200 %d "
                  "\"http://www.example.com/from%d.html\" \"Agent %d\"\n",
                  n / 250 % 250, n % 250, n / 3600 % 24, n / 60 % 60, n % 60, n % 37, 100 + n, n % 11, n % 5);
    return line;
}

// The watch says so once it follows its logs (and holds its database).
void waitUntilFollowing(const CliSandbox& sandbox) {
    for (int i = 0; i < 1000 && sandbox.read("stdout.txt").find("Following ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(sandbox.read("stdout.txt").find("Following "), std::string::npos) << sandbox.read("stderr.txt");
}

class WatchTest : public ::testing::TestWithParam<bool> {
protected:
    WatchTest() { fs::create_directory(site()); }

    std::string site() const { return sandbox.path("site"); }
    std::string inSite(const std::string& name) const { return site() + "/" + name; }
    std::string log() const { return inSite("access.log"); }
    std::string db() const { return inSite("site.twx"); }

    // Appends hits from..to-1 to the log (and to everything written).
    void write(int from, int to) {
        std::ofstream out(log(), std::ios::binary | std::ios::app);
        for (int n = from; n < to; ++n) {
            const std::string line = hit(n);
            out << line;
            written += line;
        }
    }

    int startWatch(std::vector<std::string> extra = {}, const std::string& saveEvery = "1") {
        std::vector<std::string> args{"watch", log(), "--db", db(), "--no-ui", "--save-every", saveEvery};
        if (GetParam()) args.push_back("--poll");
        args.insert(args.end(), extra.begin(), extra.end());
        const int pid = sandbox.start(args);
        waitUntilFollowing(sandbox);
        return pid;
    }

    // Time for the watch to read what was written (a poll is every 250 ms).
    static void settle() { std::this_thread::sleep_for(600ms); }

    CliRun stop(int pid, int signal = SIGTERM) {
        kill(pid, signal);
        return sandbox.finish(pid);
    }

    // The database a fresh read of every line written makes.
    std::string freshRead() {
        std::ofstream(inSite("everything.log"), std::ios::binary) << written;
        const CliRun read = sandbox.run({"read", inSite("everything.log"), "--db", sandbox.path("fresh.twx")});
        EXPECT_EQ(read.status, 0) << read.err;
        fs::remove(inSite("everything.log"));
        return sandbox.read("fresh.twx");
    }

    std::vector<std::string> siteFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(site())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    CliSandbox sandbox;
    std::string written;
};

TEST_P(WatchTest, FollowsAppendsAndBothKindsOfRotationWithoutLosingOrDoublingALine) {
    write(0, 50);  // before the watch, which starts at the end: not in it
    written.clear();
    const int pid = startWatch();
    write(50, 300);
    settle();
    // Rotation by rename: a line or two more to the old file, then a new one.
    fs::rename(log(), inSite("access.log.1"));
    {
        std::ofstream old(inSite("access.log.1"), std::ios::binary | std::ios::app);
        old << hit(300);
        written += hit(300);
    }
    write(301, 500);
    settle();
    // Rotation by copy and truncate.
    fs::copy_file(log(), inSite("access.log.2"));
    fs::resize_file(log(), 0);
    write(500, 700);
    settle();
    const CliRun run = stop(pid);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Saved " + db() + ": 650 records"), std::string::npos) << run.out;
    EXPECT_EQ(sandbox.read("site/site.twx"), freshRead());
}

TEST_P(WatchTest, FromStartReadsWhatTheLogHeldAndAMissingLogIsWaitedFor) {
    write(0, 40);
    const int pid = startWatch({"--from-start", inSite("later.log")});
    settle();
    {
        std::ofstream later(inSite("later.log"), std::ios::binary);
        later << hit(40) << hit(41);
        written += hit(40) + hit(41);
    }
    settle();
    const CliRun run = stop(pid, SIGINT);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sandbox.read("site/site.twx"), freshRead());
}

INSTANTIATE_TEST_SUITE_P(InotifyAndPolling, WatchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Polling" : "Inotify"; });

class WatchStopTest : public WatchTest {};

// Each stop signal saves what was written up to it and leaves no other file.
TEST_P(WatchStopTest, EachStopSignalSavesEverythingAndLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove_all(site());
        fs::create_directory(site());
        written.clear();
        write(0, 1);
        written.clear();
        // A long interval: only the save at the stop writes the lines.
        const int pid = startWatch({}, "3600");
        write(1, 120);
        settle();
        const CliRun run = stop(pid, signal);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(sandbox.read("site/site.twx"), freshRead());
        EXPECT_EQ(siteFiles(), (std::vector<std::string>{"access.log", "site.twx"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Inotify, WatchStopTest, ::testing::Values(false),
                         [](const auto&) { return "Inotify"; });

TEST(WatchKillTest, AKillAtAnyMomentLeavesTheLastSavedDatabaseWhole) {
    CliSandbox sandbox;
    const std::string log = sandbox.path("access.log");
    const std::string db = sandbox.path("site.twx");
    std::ofstream(log, std::ios::binary) << "";
    const int pid = sandbox.start({"watch", log, "--db", db, "--no-ui", "--save-every", "1"});
    // It starts at the end of the log: the lines are written once it follows.
    waitUntilFollowing(sandbox);
    // Killed while the lines come, after its first save.
    std::ofstream out(log, std::ios::binary | std::ios::app);
    for (int n = 0; n < 2500; ++n) {
        out << hit(n);
        if (n % 100 == 0) {
            out.flush();
            std::this_thread::sleep_for(50ms);
        }
    }
    out.flush();
    for (int i = 0; i < 1000 && sandbox.read("stdout.txt").find("Saved") == std::string::npos; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    sandbox.finish(pid);
    const CliRun shown = sandbox.run({"show", db, "--type", "record", "--format", "csv", "--columns", "Date"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::size_t records = lines(shown.out).size() - 1;
    EXPECT_GT(records, 0u);
    EXPECT_LE(records, 2500u);
}

// Killed at chosen moments of a long catch-up and started again each time:
// every start goes on after the last hit saved, so the database ends as a
// fresh read of the log, with no hit lost or doubled.
TEST(WatchKillTest, KilledAndStartedAgainItEndsWithEveryHitOnce) {
    CliSandbox sandbox;
    const std::string log = sandbox.path("access.log");
    const std::string db = sandbox.path("site.twx");
    const std::vector<std::string> args{"watch", log, "--db", db, "--no-ui", "--save-every", "1", "--from-start"};
    int written = 0;
    // Each round the log grows first, so a start finds saved hits and more.
    for (const auto delay : {1100ms, 30ms, 300ms, 1100ms}) {
        {
            std::ofstream out(log, std::ios::binary | std::ios::app);
            for (const int end = written + 8000; written < end; ++written) out << hit(written);
        }
        const int pid = sandbox.start(args);
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        sandbox.finish(pid);
        if (fs::exists(db)) {
            EXPECT_EQ(sandbox.run({"views", db}).status, 0) << "a damaged database after a kill at " << delay.count();
        }
    }
    // The last start reads what the kills left unsaved, and saves it as it stops.
    const int pid = sandbox.start(args);
    std::this_thread::sleep_for(300ms);
    kill(pid, SIGTERM);
    ASSERT_EQ(sandbox.finish(pid).status, 0);
    ASSERT_EQ(sandbox.run({"read", log, "--db", sandbox.path("fresh.twx")}).status, 0);
    EXPECT_EQ(sandbox.read("site.twx"), sandbox.read("fresh.twx"));
}

TEST(WatchLockTest, ADatabaseFollowedByOneWatchIsRefusedToAnother) {
    CliSandbox sandbox;
    const std::string log = sandbox.path("access.log");
    const std::string db = sandbox.path("site.twx");
    std::ofstream(log, std::ios::binary) << hit(1);
    const int first = sandbox.start({"watch", log, "--db", db, "--no-ui"});
    waitUntilFollowing(sandbox);
    // Whoever asks for the lock the watch holds does not get it.
    const int fd = open(db.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    CliSandbox other;
    const CliRun second = other.run({"watch", log, "--db", db, "--no-ui"});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("locked"), std::string::npos) << second.err;
    kill(first, SIGTERM);
    EXPECT_EQ(sandbox.finish(first).status, 0);
}

// Hits of a later day than hit() writes, for an append after the watch's.
std::string laterHit(int n) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "10.9.0.%d - - [06/Jan/2004:%02d:%02d:%02d +0000] \"GET /later%d.html HTTP/1.1\" 200 10 \"-\" \"B\"\n",
                  n % 250, n / 3600 % 24, n / 60 % 60, n % 60, n % 7);
    return line;
}

std::size_t savesIn(const std::string& out) {
    std::size_t saves = 0;
    for (std::size_t at = out.find("Saved "); at != std::string::npos; at = out.find("Saved ", at + 1)) ++saves;
    return saves;
}

// A `read --append` started while a watch follows the database waits through
// every save of the watch (each save takes the lock on its new file before
// the rename, so there is no moment between for the waiter to take it), and
// writes only once the watch has stopped: no line of either is lost.
TEST(WatchLockTest, AnAppendWaitsThroughEverySaveOfTheWatchAndNoWriteIsLost) {
    CliSandbox sandbox;
    const std::string log = sandbox.path("access.log");
    const std::string db = sandbox.path("site.twx");
    std::string written;
    std::ofstream(log, std::ios::binary) << "";
    const int watch = sandbox.start({"watch", log, "--db", db, "--no-ui", "--save-every", "1"});
    waitUntilFollowing(sandbox);
    std::string later;
    for (int n = 0; n < 300; ++n) later += laterHit(n);
    sandbox.write("later.log", later);

    // The append starts after the first save, then waits; its own sandbox
    // keeps its output apart from the watch's.
    CliSandbox appender;
    int append = -1;
    int n = 0;
    for (int round = 0; round < 5; ++round) {
        const std::size_t savesBefore = savesIn(sandbox.read("stdout.txt"));
        {
            std::ofstream out(log, std::ios::binary | std::ios::app);
            for (const int end = n + 200; n < end; ++n) {
                out << hit(n);
                written += hit(n);
            }
        }
        for (int i = 0; i < 300 && savesIn(sandbox.read("stdout.txt")) == savesBefore; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_GT(savesIn(sandbox.read("stdout.txt")), savesBefore) << "no save in round " << round;
        if (append < 0) {
            append = appender.start({"read", "--append", sandbox.path("later.log"), "--db", db});
            std::this_thread::sleep_for(200ms);
        }
        int status = 0;
        ASSERT_EQ(waitpid(append, &status, WNOHANG), 0) << "the append wrote while the watch held the database, round "
                                                       << round;
    }
    kill(watch, SIGTERM);
    const CliRun watched = sandbox.finish(watch);
    ASSERT_EQ(watched.status, 0) << watched.err;
    const CliRun appended = appender.finish(append);
    ASSERT_EQ(appended.status, 0) << appended.err;

    std::ofstream(sandbox.path("everything.log"), std::ios::binary) << written << later;
    ASSERT_EQ(sandbox.run({"read", sandbox.path("everything.log"), "--db", sandbox.path("fresh.twx")}).status, 0);
    const auto records = [&](const std::string& database) {
        return sandbox.run({"show", database, "--type", "record", "--format", "csv", "--columns", "Date,File,IP Address"}).out;
    };
    EXPECT_EQ(lines(records(db)).size(), 1u + 1000u + 300u);
    EXPECT_EQ(records(db), records(sandbox.path("fresh.twx")));
}

// While a watch follows the database, a command that only reads it shows it
// as last saved and says so; one that would change it is refused with
// --no-wait, and both name the watch.
TEST(WatchLockTest, ReadersOfAFollowedDatabaseAreToldAndWritersRefusedNamingTheWatch) {
    CliSandbox sandbox;
    const std::string log = sandbox.path("access.log");
    const std::string db = sandbox.path("site.twx");
    std::ofstream(log, std::ios::binary) << "";
    const int watch = sandbox.start({"watch", log, "--db", db, "--no-ui"});
    waitUntilFollowing(sandbox);
    const std::string holder = "trawlex-cli watch, process " + std::to_string(watch);
    CliSandbox other;
    other.write("later.log", laterHit(1));
    const CliRun shown = other.run({"show", db, "--type", "total"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.err.find("shown read-only"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find(holder), std::string::npos) << shown.err;
    const CliRun refused = other.run({"read", "--append", other.path("later.log"), "--db", db, "--no-wait"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(holder), std::string::npos) << refused.err;
    kill(watch, SIGTERM);
    EXPECT_EQ(sandbox.finish(watch).status, 0);
    const CliRun after = other.run({"show", db, "--type", "total"});
    EXPECT_EQ(after.err.find("read-only"), std::string::npos) << after.err;
}

TEST(WatchCommandLineTest, RefusesWhatCannotBeFollowed) {
    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"watch", "-", "--db", db, "--no-ui"}, 1, "standard input"},
        {{"watch", "old.log.gz", "--db", db, "--no-ui"}, 1, "compressed"},
        {{"watch", sandbox.path(""), "--db", db, "--no-ui"}, 2, "directory"},
        {{"watch", "access.log", "--db", db}, 1, "--no-ui"},  // no terminal for a dashboard
        {{"watch", "access.log", "--db", db, "--no-ui", "--save-every", "0"}, 1, "save-every"},
    };
    for (const Case& c : cases) {
        const CliRun run = sandbox.run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(db));
}

}  // namespace
}  // namespace trawlex::testing
