// Two programs changing one file: the lock from load to save, and the save
// that refuses to replace a file that is no longer the one loaded.
#include "core/FileLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/Archive.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileLockTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    const std::string db = folder.writeFile("site.twx", "loaded");
};

TEST_F(FileLockTest, ASecondLockIsRefusedWithoutWaiting) {
    const ExclusiveFileLock first(db, ExclusiveFileLock::Wait::No);
    EXPECT_TRUE(first.identity().exists);
    EXPECT_THROW(ExclusiveFileLock(db, ExclusiveFileLock::Wait::No), FileBusy);
}

// The first holder replaces the file by a rename and lets go: the waiter
// must then hold the new file, not the old one nobody names any more.
TEST_F(FileLockTest, AWaiterEndsUpHoldingTheFileThatReplacedTheOneItWaitedFor) {
    auto first = std::make_unique<ExclusiveFileLock>(db, ExclusiveFileLock::Wait::No);
    std::atomic<bool> toldWaiting{false};
    FileIdentity got;
    std::thread second([&] {
        const ExclusiveFileLock lock(db, ExclusiveFileLock::Wait::Yes, [&] { toldWaiting = true; });
        got = lock.identity();
    });
    while (!toldWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    writeFileAtomically(db, "saved by the first");
    first.reset();
    second.join();
    EXPECT_EQ(got, identityOf(db));
}

TEST_F(FileLockTest, AMissingFileIsHeldAsMissing) {
    const ExclusiveFileLock lock(folder.file("new.twx"), ExclusiveFileLock::Wait::No);
    EXPECT_FALSE(lock.identity().exists);
    EXPECT_FALSE(fs::exists(folder.file("new.twx")));
}

TEST_F(FileLockTest, ANamedPipeIsRefusedAtOnce) {
    const std::string fifo = folder.file("fifo.twx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(ExclusiveFileLock(fifo, ExclusiveFileLock::Wait::Yes), std::runtime_error);
}

// What another program may do between this one's load and its save.
TEST_F(FileLockTest, ASaveRefusesAFileChangedSinceItWasLoaded) {
    const struct {
        const char* what;
        void (*change)(const std::string& path);
    } cases[] = {
        {"replaced by a rename", [](const std::string& path) { writeFileAtomically(path, "theirs"); }},
        {"written in place, longer", [](const std::string& path) { std::ofstream(path, std::ios::app) << "+"; }},
        {"written in place, same size",
         [](const std::string& path) {
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "LOADED";
         }},
    };
    for (const auto& c : cases) {
        writeFileAtomically(db, "loaded");
        const FileIdentity loaded = identityOf(db);
        c.change(db);
        const std::string theirs = contentsOf(db);
        AtomicFileWriter file(db);
        file.expectUnchanged(loaded);
        file.write("mine");
        EXPECT_THROW(file.commit(), std::runtime_error) << c.what;
        EXPECT_EQ(contentsOf(db), theirs) << c.what;
    }
    writeFileAtomically(db, "loaded");
    AtomicFileWriter unchanged(db);
    unchanged.expectUnchanged(identityOf(db));
    unchanged.write("mine");
    unchanged.commit();
    EXPECT_EQ(contentsOf(db), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST_F(FileLockTest, AFileMissingWhenLoadedIsNotReplacedOnceAnotherMadeIt) {
    const std::string fresh = folder.file("new.twx");
    const FileIdentity missing = identityOf(fresh);
    AtomicFileWriter file(fresh);
    file.expectUnchanged(missing);
    file.write("mine");
    writeFileAtomically(fresh, "theirs");
    try {
        file.commit();
        ADD_FAILURE() << "the file made meanwhile was replaced";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("another program made the file"), std::string::npos) << error.what();
    }
    EXPECT_EQ(contentsOf(fresh), "theirs");
}

TEST_F(FileLockTest, ASaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directory(folder.path / "real");
    fs::rename(db, folder.path / "real" / "site.twx");
    const std::string link = folder.file("link.twx");
    fs::create_symlink("real/site.twx", link);
    writeFileAtomically(link, "through the link");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(folder.file("real/site.twx")), "through the link");
}

TEST_F(FileLockTest, ANamedPipeIsWrittenIntoNotReplaced) {
    const std::string fifo = folder.file("out.svg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = contentsOf(fifo); });
    writeFileAtomically(fifo, "<svg/>");
    reader.join();
    EXPECT_EQ(received, "<svg/>");
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A save creates its temporary file without permissions, locks it and then
// gives it its mode: the clean-up leaves a file still being created alone,
// and removes one a killed save left however young and empty it is.
TEST_F(FileLockTest, TheCleanUpTellsAFileBeingCreatedFromOneLeftByAKilledSave) {
    const std::string starting = folder.writeFile("site.twx.tmp-Ab12Cd", "");
    ASSERT_EQ(chmod(starting.c_str(), 0), 0);
    const std::string killed = folder.writeFile("site.twx.tmp-Zy98Xw", "");
    ASSERT_EQ(chmod(killed.c_str(), 0600), 0);
    EXPECT_EQ(removeStaleTemporaries(db), 1u);
    EXPECT_TRUE(fs::exists(starting)) << "a file being created was removed";
    EXPECT_FALSE(fs::exists(killed)) << "an empty file a killed save left stays";
}

// A holder that goes on after its save (a follower) carries the lock to the
// new file before the rename: a waiter never finds the name unlocked, and
// gets the file only once the holder lets go, then holding the newest file.
TEST_F(FileLockTest, ASaveThatCarriesTheLockLeavesNoMomentTheNameIsUnlocked) {
    auto holder = std::make_unique<ExclusiveFileLock>(db, ExclusiveFileLock::Wait::No);
    std::atomic<bool> toldWaiting{false};
    std::atomic<bool> got{false};
    FileIdentity gotFile;
    std::thread waiter([&] {
        const ExclusiveFileLock lock(db, ExclusiveFileLock::Wait::Yes, [&] { toldWaiting = true; });
        gotFile = lock.identity();
        got = true;
    });
    while (!toldWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int round = 0; round < 5; ++round) {
        AtomicFileWriter file(db);
        file.expectUnchanged(holder->identity());
        file.carryLock(*holder);
        file.write("save " + std::to_string(round));
        file.commit();
        EXPECT_EQ(holder->identity(), identityOf(db)) << round;
        EXPECT_THROW(ExclusiveFileLock(db, ExclusiveFileLock::Wait::No), FileBusy) << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(got) << "the waiter took the lock in the save of round " << round;
    }
    const FileIdentity last = identityOf(db);
    holder.reset();
    waiter.join();
    EXPECT_EQ(gotFile, last);
    EXPECT_EQ(contentsOf(db), "save 4");
}

TEST_F(FileLockTest, TheHolderOfALockIsNamedWithItsProcess) {
    EXPECT_FALSE(heldByAnother(db));
    EXPECT_EQ(lockHolder(db), "");
    const ExclusiveFileLock lock(db, ExclusiveFileLock::Wait::No);
    EXPECT_TRUE(heldByAnother(db));
    const std::string holder = lockHolder(db);
    EXPECT_NE(holder.find("tests_core"), std::string::npos) << holder;
    EXPECT_NE(holder.find(", process " + std::to_string(::getpid())), std::string::npos) << holder;
}

}  // namespace
}  // namespace trawlex
