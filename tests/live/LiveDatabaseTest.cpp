// A save that cannot be written (the disk full) leaves the old file and no
// other, and the next turn tries again; the lock follows the file to each
// new save.
#include "live/LiveDatabase.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "book/BookFile.h"
#include "support/BookFixture.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace std::chrono_literals;
using testing::BookTest;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Files may grow to `limit` bytes while it lives, as on a disk that is full
// beyond it; the write past it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &before);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = before;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit before{};
    void (*previousHandler)(int) = nullptr;
};

bool lockedByAnother(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return locked;
}

class LiveDatabaseTest : public BookTest {
protected:
    testing::ScratchFolder folder;
    std::string path = folder.file("site.twx");
};

TEST_F(LiveDatabaseTest, AFullDiskKeepsTheOldFileAndTheNextTurnSavesAgain) {
    RecordBook book;
    testing::addHits(book, {{.when = "2024-03-01 10:00:00"}});
    LiveDatabase database(path, 60s);
    const auto start = LiveDatabase::Clock::now();
    ASSERT_FALSE(database.save(book, start));
    const std::string old = bytesOf(path);

    std::vector<testing::Hit> more;
    for (int i = 0; i < 2000; ++i) more.push_back({.when = "2024-03-01 11:00:00", .file = "/p" + std::to_string(i)});
    testing::addHits(book, more);
    database.changed();
    {
        const FileSizeLimit full(old.size() + 100);
        const auto failure = database.save(book, start + 60s);
        ASSERT_TRUE(failure.has_value());
        EXPECT_FALSE(database.lastFailure().empty());
    }
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
    EXPECT_FALSE(database.due(start + 90s));  // a try an interval after the failed one
    EXPECT_TRUE(database.due(start + 120s));
    EXPECT_FALSE(database.save(book, start + 120s));
    EXPECT_TRUE(database.lastFailure().empty());
    EXPECT_FALSE(database.due(start + 300s));  // nothing changed since

    RecordBook loaded;
    loadBook(loaded, path);
    EXPECT_EQ(loaded.records.size(), 2001u);
}

TEST_F(LiveDatabaseTest, TheLockIsHeldOnTheFileEachSaveLeaves) {
    RecordBook book;
    LiveDatabase database(path, 1s);
    EXPECT_FALSE(database.lock());  // no file yet
    ASSERT_FALSE(database.save(book, LiveDatabase::Clock::now()));
    ASSERT_TRUE(database.lock());
    EXPECT_TRUE(lockedByAnother(path));
    LiveDatabase second(path, 1s);
    EXPECT_FALSE(second.lock());

    testing::addHits(book, {{}});
    database.changed();
    ASSERT_FALSE(database.save(book, LiveDatabase::Clock::now()));
    EXPECT_TRUE(database.locked());
    EXPECT_TRUE(lockedByAnother(path));
}

}  // namespace
}  // namespace trawlex
