// A save that is stopped leaves no temporary file behind: a stop signal
// removes it before the process ends, and the next save removes what a run
// killed outright left. A file the user protected is not replaced.
#include "core/HeldTemporaryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/Archive.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

namespace fs = std::filesystem;

// Sorts the names because a directory iterator gives them in no fixed order, and the tests compare
// the result with a literal list. Only the last path component is kept, so the scratch folder's
// own path doesn't matter.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the bytes unchanged. A file that can't be opened gives an empty text, so a missing file
// shows up as a wrong content rather than as an error.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child process that starts a save of `path`, writes part of it, tells the
// parent through a pipe and then runs `then` with the save still open. The
// stop signals take their default action there, whatever the test runner set.
template <typename Then>
pid_t startSaveInChild(const std::string& path, Then then) {
    int ready[2];
    // A return of -1 stands for any failed start. When fork itself fails, the parent below closes
    // the only write end, reads end of file and returns -1 as well.
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        AtomicFileWriter file(path);
        file.write(std::string(100000, 'p'));
        const char byte = 1;
        // The byte goes out only after file.write has returned, so a parent that has read it knows
        // the save is under way.
        if (write(ready[1], &byte, 1) != 1) _exit(9);
        then();
        // Reached only when `then` returns. _exit runs no destructors, so the writer gets no
        // chance to tidy up, and a signal that failed to end the process shows as a plain exit
        // with 8.
        _exit(8);
    }
    // The parent must drop its own write end first. Otherwise the read below would wait forever if
    // the child died before sending its byte.
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started ? child : -1;
}

class StoppedSave : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    // Declared after `folder` because members are initialised in that order and writeFile needs
    // the folder.
    const std::string db = folder.writeFile("site.twx", "old contents");
};

TEST_F(StoppedSave, EachStopSignalRemovesTheTemporaryFileAndStillEndsTheProcess) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = startSaveInChild(db, [signal] { raise(signal); });
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        // The process has to die from the signal itself. An ordinary exit after the clean-up would
        // hide from whoever waits for it that it was stopped.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
        EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"site.twx"}) << "signal " << signal;
        EXPECT_EQ(contentsOf(db), "old contents");
    }
}

// The child sets its handlers before the save starts, as a program would.
pid_t startSaveWithHandler(const std::string& path, int signal, void (*handler)(int)) {
    // No pipe is needed here, since the child raises the signal itself and the parent learns the
    // outcome from the exit code: 7 from exitSeven, 0 when the handler was given back, 6 when it
    // wasn't.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(signal, handler);
        {
            // The inner block ends the writer's life before the handler is checked, so giving back
            // the handler in its destructor still counts.
            AtomicFileWriter file(path);
            file.write("partial");
            raise(signal);
            if (handler == SIG_IGN) file.commit();  // an ignored stop does not stop the save
        }
        // std::signal returns the handler it replaces, so this call is also the way to read which
        // one was installed.
        const bool restored = std::signal(signal, SIG_DFL) == handler;
        _exit(restored ? 0 : 6);
    }
    return child;
}

// Ends the process at once, so a temporary file not removed before this handler runs would still
// be in the folder when the parent looks.
void exitSeven(int) { _exit(7); }

TEST_F(StoppedSave, TheProgramsOwnHandlerRunsAfterTheTemporaryFileIsGone) {
    const pid_t child = startSaveWithHandler(db, SIGTERM, exitSeven);
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"site.twx"});
}

TEST_F(StoppedSave, AnIgnoredSignalStaysIgnoredAndTheHandlersAreGivenBack) {
    const pid_t child = startSaveWithHandler(db, SIGHUP, SIG_IGN);
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "6: the earlier handler was not given back";
    // The new content proves that the save went on after the raise and that its commit replaced
    // the old file.
    EXPECT_EQ(contentsOf(db), "partial");
    EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"site.twx"});
}

TEST_F(StoppedSave, TheNextSaveRemovesWhatAKilledSaveLeftButNotASaveStillRunning) {
    const pid_t killed = startSaveInChild(db, [] { pause(); });
    ASSERT_GT(killed, 0);
    // SIGKILL can't be caught, so the child has no chance to remove its file.
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    const std::vector<std::string> leftOver = namesIn(folder.path);
    ASSERT_EQ(leftOver.size(), 2u) << "the killed save left no temporary file to clean up";
    // The suffix isn't known beforehand, so the temporary file is whichever of the two names isn't
    // the database.
    const std::string killedTemporary = leftOver[0] == "site.twx" ? leftOver[1] : leftOver[0];

    int release[2];
    ASSERT_EQ(pipe(release), 0);
    const pid_t running = startSaveInChild(db, [&release] {
        char byte;
        // The child inherited this write end through fork. Were it left open, the read below would
        // never see end of file when the parent closes its own copy.
        close(release[1]);
        (void)!read(release[0], &byte, 1);
    });
    ASSERT_GT(running, 0);
    close(release[0]);
    // Names that only look alike belong to someone else.
    const std::vector<std::string> others = {"site.twx.tmp-abc12", "site.twx.tmp-abc1234", "site.twx.tmp-ab_12c",
                                             "other.twx.tmp-Ab12Cd", "site.twx.bak", "xsite.twx.tmp-Ab12Cd"};
    // These differ from a real temporary name by one character too few or too many, by an
    // underscore in the suffix, by another base name, by another ending or by a leading letter.
    for (const std::string& name : others) folder.writeFile(name, "someone else's");

    writeFileAtomically(db, "new contents");
    EXPECT_EQ(contentsOf(db), "new contents");
    const std::vector<std::string> after = namesIn(folder.path);
    EXPECT_EQ(std::count(after.begin(), after.end(), killedTemporary), 0) << killedTemporary;
    // One database, six foreign files and one temporary file of the running save make 8.
    EXPECT_EQ(after.size(), 1 + others.size() + 1) << "the running save's file must stay";
    for (const std::string& name : others) EXPECT_EQ(std::count(after.begin(), after.end(), name), 1) << name;

    // Closing the last write end wakes the child from its read, so it leaves through _exit(8) and
    // can be waited for.
    close(release[1]);
    int status = 0;
    waitpid(running, &status, 0);
}

TEST(TemporaryNames, OnlyTheSaveOwnPatternForThatFileMatches) {
    const struct {
        const char* name;
        bool matches;
    } cases[] = {
        {"site.twx.tmp-Ab12Cd", true},   {"site.twx.tmp-000000", true},  {"site.twx.tmp-Ab12C", false},
        {"site.twx.tmp-Ab12Cde", false}, {"site.twx.tmp-Ab12C.", false}, {"site.twx.tmp-Ab 2Cd", false},
        {"site.twx", false},             {"site.twxtmp-Ab12Cd", false},  {"asite.twx.tmp-Ab12Cd", false},
    };
    // The suffix must be exactly six letters or digits: five, seven, a dot or a space all fail,
    // and so do a missing dot before "tmp" and extra text in front of the name.
    for (const auto& c : cases) EXPECT_EQ(isTemporaryOf(c.name, "site.twx"), c.matches) << c.name;
    // The pattern keeps the folder, so the temporary file lies beside its target, and ends in the
    // six X that mkstemp fills in.
    EXPECT_EQ(temporaryPattern("/a/site.twx"), "/a/site.twx.tmp-XXXXXX");
}

TEST(WriteProtected, AFileWithoutWritePermissionIsRefusedAndKept) {
    testing::ScratchFolder folder;
    for (mode_t mode : {0444, 0400, 0000}) {
        const std::string db = folder.writeFile("site.twx", "protected");
        ASSERT_EQ(chmod(db.c_str(), mode), 0);
        try {
            writeFileAtomically(db, "new contents");
            ADD_FAILURE() << "mode " << mode << ": a write-protected file was replaced";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Could not save " + db + ": the file is write-protected");
        }
        // Write access comes back before the checks, because a file with mode 0000 may not be
        // readable and the next round writes the same name again.
        chmod(db.c_str(), 0644);
        EXPECT_EQ(contentsOf(db), "protected");
        EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"site.twx"});
    }
}

}  // namespace
}  // namespace trawlex
