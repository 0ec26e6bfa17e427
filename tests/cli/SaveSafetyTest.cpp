// End to end: what `read` leaves on disk when its save is stopped, when a
// killed run left a temporary file, and when the database is write-protected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

namespace fs = std::filesystem;

// Runs `read` against one database in a sandbox and compares the database's bytes, and the
// temporary files beside it, with what was there before. The tests first make the database from
// combined.log, then disturb a later save with a signal, leftover files or a read-only mode.
// temporaries() serves both as the sign that a save has begun and as the check that nothing stayed
// behind; bigLog() makes a save long enough to be caught in between.
class SaveSafety : public ::testing::Test {
protected:
    CliSandbox sandbox;
    // Must stay below sandbox: members are built in order of declaration, and this one calls
    // sandbox.path().
    const std::string db = sandbox.path("site.twx");

    std::vector<std::string> temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(db).parent_path())) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 can match only at the start, so neither site.twx itself nor
            // other.twx.tmp-... is listed.
            if (name.rfind("site.twx.tmp-", 0) == 0) names.push_back(name);
        }
        return names;
    }

    // A log of `lines` hits, so that the save of what it reads takes a while.
    std::string bigLog(int lines) const {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += "10.0." + std::to_string(i % 250) + "." + std::to_string(i % 7) + " - - [07/Jan/2004:" +
                    std::to_string(10 + i % 10) + ":" + std::to_string(10 + i % 50) + ":00 +0000] \"GET /page" +
                    std::to_string(i % 5000) + ".html HTTP/1.1\" 200 " + std::to_string(i) +
                    " \"http://example.com/from" + std::to_string(i % 300) + "\" \"Agent/" +
                    std::to_string(i % 40) + "\"\n";
        }
        sandbox.write("big.log", text);
        return sandbox.path("big.log");
    }
};

TEST_F(SaveSafety, ASaveStoppedBySigtermLeavesNoTemporaryFileAndTheOldDatabase) {
    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
    const std::string before = sandbox.read("site.twx");
    bool stoppedInSave = false;
    // The signal is sent when the temporary file appears; a machine fast enough
    // to finish the save first gets a larger log.
    for (int lines = 200000; lines <= 1600000 && !stoppedInSave; lines *= 2) {
        const std::string log = bigLog(lines);
        const int pid = sandbox.start({"read", "--append", log, "--db", db});
        bool seen = false;
        // 600,000 polls of 100 microseconds wait at least a minute for the temporary file.
        for (int polls = 0; polls < 600000 && !seen; ++polls) {
            seen = !temporaries().empty();
            if (!seen) {
                int status = 0;
                // WNOHANG returns 0 while the child runs. Once it returns pid the child is reaped,
                // so the test must leave here and not call finish() on it.
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    ADD_FAILURE() << "the read ended before its save began";
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        ASSERT_TRUE(seen) << "no save began";
        // The child has not been reaped, so pid still names it even if it has just ended.
        kill(pid, SIGTERM);
        const CliRun run = sandbox.finish(pid);
        stoppedInSave = run.status == -1;
        if (!stoppedInSave) {
            ASSERT_EQ(run.status, 0) << run.err;  // finished just before the signal: try again
            // The append that got through has changed the database; a full read puts back the
            // contents `before` stands for.
            ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
        }
    }
    ASSERT_TRUE(stoppedInSave) << "every save finished before the signal";
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(sandbox.read("site.twx"), before);
}

TEST_F(SaveSafety, TheNextSaveRemovesTheTemporaryFileOfAKilledRun) {
    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
    // What a run killed outright (SIGKILL) half-way through its save leaves.
    sandbox.write("site.twx.tmp-q7Rz0a", std::string(5000, '\x01'));
    // Two near misses that must survive: a suffix of seven characters where the removed file's has
    // six, and the same suffix after another database's name.
    sandbox.write("site.twx.tmp-notmine", "kept");
    sandbox.write("other.twx.tmp-q7Rz0a", "kept");
    const CliRun run = sandbox.run({"read", "--append", fixture("append-first.log"), "--db", db});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(sandbox.path("site.twx.tmp-q7Rz0a")));
    EXPECT_EQ(sandbox.read("site.twx.tmp-notmine"), "kept");
    EXPECT_EQ(sandbox.read("other.twx.tmp-q7Rz0a"), "kept");
}

TEST_F(SaveSafety, AWriteProtectedDatabaseIsRefusedAndLeftAsItIs) {
    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
    const std::string before = sandbox.read("site.twx");
    // Renaming over a file needs write permission on its directory only, so the mode alone would
    // not keep a replacement out.
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "--append", fixture("append-first.log"), "--db", db},
          std::vector<std::string>{"read", fixture("common.log"), "--db", db}}) {
        const CliRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "trawlex-cli: " + db + ": cannot write database file (the file is write-protected)\n");
        EXPECT_EQ(sandbox.read("site.twx"), before);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
    struct stat info {};
    // A file put in place of the old one could hold the same bytes under another mode, so the mode
    // is checked too.
    ASSERT_EQ(stat(db.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

}  // namespace
}  // namespace trawlex::testing
