// An append that leaves the records before the last day held in the file, and
// copies their bytes into the new one, writes the file that loading every
// record, reading and saving writes; a file it cannot treat so is loaded the
// usual way, and a damaged one is refused with the usual message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/KeptRecords.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "ingest/LogReader.h"
#include "ingest/ReadLogDates.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

std::string hit(int day, int seconds, const std::string& file, const std::string& referrer = "-",
                const std::string& address = "10.0.0.1") {
    char when[40];
    std::snprintf(when, sizeof when, "%02d/Mar/2024:%02d:%02d:%02d +0000", day, seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return address + " - - [" + when + "] \"GET " + file + " HTTP/1.1\" 200 " + std::to_string(seconds) + " \"" +
           referrer + "\" \"Agent " + std::to_string(seconds % 7) + "\"\n";
}

// Three days of hits, several in one second and not in file-name order, with
// search referrers; one hit of the first day and one of the second carry a
// referrer of their own that a test can find in the file's bytes.
std::string heldLog() {
    std::string log;
    for (int day = 1; day <= 3; ++day) {
        for (int i = 0; i < 150; ++i) {
            const int second = 3600 + i * 97;
            log += hit(day, second, "/p" + std::to_string(i % 23) + (i % 4 == 0 ? ".gif" : ".html"),
                       i % 5 == 0 ? "http://www.google.com/search?q=walk+" + std::to_string(i % 9) : "-",
                       "10.0." + std::to_string(day) + "." + std::to_string(i % 11));
            if (i % 6 == 0) log += hit(day, second, "/a" + std::to_string(i % 5) + ".html");
        }
    }
    log += hit(1, 7000, "/marked.html", "http://marker.example/one");
    log += hit(2, 7000, "/marked.html", "http://marker.example/two");
    return log;
}

// The last held hit is on day 3 at 3600 + 149 * 97 seconds.
constexpr int LastHeldSecond = 3600 + 149 * 97;

struct Appended {
    std::string bytes;
    uint32_t kept = 0;
};

class KeptRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { held = saveHeld(heldLog()); }
    void TearDown() override { resetProcessState(); }

    std::string saveHeld(const std::string& log) {
        resetProcessState();
        RecordBook book;
        readLog(book, folder.writeFile("held.log", log), DateTime{}, DateTime{});
        finishRead(book);
        saveBook(book, folder.file("held.twx"));
        return readWholeFile(folder.file("held.twx"));
    }

    std::string log(const std::string& name, const std::string& lines) const { return folder.writeFile(name, lines); }

    // As `trawlex-cli read --append` reads: the hits after the last one held,
    // the book sorted after each log.
    static void readAfterLastHeld(RecordBook& book, const std::vector<std::string>& logs) {
        const DateTime start = book.records.empty() ? DateTime{} : oneSecondAfter(book.records.back()->dateTime);
        std::size_t inOrder = book.records.size();
        for (std::size_t i = 0; i < logs.size(); ++i) {
            const auto source = openLogSource(logs[i]);
            ASSERT_TRUE(source);
            readLog(book, *source, start, DateTime{});
            if (i + 1 < logs.size()) {
                book.sortRecords(inOrder);
                inOrder = book.records.size();
            }
        }
        orderAfterRead(book, inOrder);
    }

    // Every record loaded, the logs read, the book saved over the file.
    Appended usualAppend(const std::string& database, const std::vector<std::string>& logs) {
        const std::string path = folder.writeFile("usual.twx", database);
        resetProcessState();
        RecordBook book;
        loadBook(book, path, AfterLoad::ReadFollows);
        readAfterLastHeld(book, logs);
        saveBook(book, path);
        return {readWholeFile(path), 0};
    }

    Appended keepingAppend(const std::string& database, const std::vector<std::string>& logs) {
        const std::string path = folder.writeFile("keeping.twx", database);
        resetProcessState();
        RecordBook book;
        KeptRecords kept;
        loadBookForAppend(book, path, kept);
        Appended out;
        out.kept = kept.count();
        readAfterLastHeld(book, logs);
        saveBook(book, path, kept);
        out.bytes = readWholeFile(path);
        return out;
    }

    // Where the referrer text of a marked hit begins in the file.
    static std::size_t markerAt(const std::string& bytes, const std::string& which) {
        const std::size_t at = bytes.find("http://marker.example/" + which);
        EXPECT_NE(at, std::string::npos);
        return at;
    }

    testing::ScratchFolder folder;
    std::string held;
};

TEST_F(KeptRecordsTest, AnAppendWritesTheFileALoadOfEveryRecordWrites) {
    const int after = LastHeldSecond + 1;
    struct Case {
        const char* what;
        std::vector<std::string> logs;
    };
    const std::vector<Case> cases = {
        {"later days", {log("later.log", hit(4, 100, "/p1.html") + hit(4, 100, "/new.html") + hit(5, 50, "/p2.gif"))}},
        {"the last day held, sharing a second out of name order, and a hit already held",
         {log("same.log", hit(3, after, "/z.html") + hit(3, after, "/a.html") + hit(3, after, "/p1.html") +
                              hit(3, LastHeldSecond, "/p0.html") + hit(4, 10, "/p1.html"))}},
        {"two logs, the second before the first",
         {log("first.log", hit(5, 500, "/p3.html") + hit(5, 400, "/p4.html")),
          log("second.log", hit(4, 20, "/p5.html") + hit(3, after + 5, "/p6.html"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Appended usual = usualAppend(held, c.logs);
        const Appended keeping = keepingAppend(held, c.logs);
        // Days 1 and 2 stay in the file: 2 * (150 + 25) hits and the two marked ones.
        EXPECT_EQ(keeping.kept, 2u * 176u);
        EXPECT_GT(keeping.bytes.size(), held.size());
        EXPECT_EQ(keeping.bytes, usual.bytes);
    }
}

TEST_F(KeptRecordsTest, ADatabaseOfOneDayKeepsNothingAndAppendsAlike) {
    const std::string oneDay = saveHeld(hit(7, 10, "/a.html") + hit(7, 20, "/b.html") + hit(7, 20, "/a.html"));
    const std::vector<std::string> logs = {log("more.log", hit(7, 20, "/c.html") + hit(8, 5, "/a.html"))};
    const Appended keeping = keepingAppend(oneDay, logs);
    EXPECT_EQ(keeping.kept, 0u);
    EXPECT_EQ(keeping.bytes, usualAppend(oneDay, logs).bytes);
}

// The first day's file names fill all but a few of the 16-bit ids; the names
// the append adds take the file to 32-bit ids, which the kept records are not
// stored in, so they are loaded before the save.
TEST_F(KeptRecordsTest, AnAppendThatOutgrowsSixteenBitIdsWritesTheKeptRecordsAnew) {
    std::string log1;
    for (int i = 0; i < 65530; ++i) log1 += hit(1, i % 86400, "/f" + std::to_string(i) + ".html");
    log1 += hit(2, 5, "/f1.html");
    const std::string narrow = saveHeld(log1);
    std::string more;
    for (int i = 0; i < 20; ++i) more += hit(3, i, "/new" + std::to_string(i) + ".html");
    const std::vector<std::string> logs = {log("more.log", more)};
    const Appended keeping = keepingAppend(narrow, logs);
    EXPECT_EQ(keeping.kept, 65530u);
    const Appended usual = usualAppend(narrow, logs);
    ASSERT_GE(usual.bytes.size(), 8u);
    double version = 0;
    std::memcpy(&version, usual.bytes.data(), sizeof version);
    EXPECT_EQ(version, 2.0);
    EXPECT_EQ(keeping.bytes, usual.bytes);
}

// A file the program reads but would write otherwise: its records are loaded.
TEST_F(KeptRecordsTest, RecordsStoredOtherwiseThanASaveWritesAreLoadedAndWrittenAnew) {
    std::string longPrefix = held;
    const std::size_t one = markerAt(longPrefix, "one");
    const auto length = static_cast<unsigned char>(longPrefix[one - 1]);
    longPrefix.replace(one - 1, 1, std::string{'\xFF', static_cast<char>(length), '\0'});

    std::string outOfOrder = held;
    const std::size_t two = markerAt(outOfOrder, "two");
    // Each record's date and time lie just before its referrer's length.
    std::string firstDate = outOfOrder.substr(one - 7, 6);
    outOfOrder.replace(one - 7, 6, outOfOrder.substr(two - 7, 6));
    outOfOrder.replace(two - 7, 6, firstDate);

    const std::vector<std::string> logs = {log("later.log", hit(4, 100, "/p1.html"))};
    for (const std::string* file : {&longPrefix, &outOfOrder}) {
        const Appended keeping = keepingAppend(*file, logs);
        EXPECT_EQ(keeping.kept, 0u);
        EXPECT_EQ(keeping.bytes, usualAppend(*file, logs).bytes);
    }
}

TEST_F(KeptRecordsTest, ADamagedRecordIsRefusedWithTheUsualMessageAndTheBookUnchanged) {
    std::string damaged = held;
    const std::size_t one = markerAt(damaged, "one");
    damaged[one - 9] = '\xF0';  // the record's file id, now one no table holds
    damaged[one - 8] = '\xFF';
    const std::string path = folder.writeFile("damaged.twx", damaged);
    std::string usualMessage;
    try {
        RecordBook book;
        loadBook(book, path, AfterLoad::ReadFollows);
    } catch (const ArchiveError& e) {
        usualMessage = e.what();
    }
    ASSERT_NE(usualMessage.find("not in the file-name table"), std::string::npos) << usualMessage;
    resetProcessState();
    RecordBook book;
    KeptRecords kept;
    try {
        loadBookForAppend(book, path, kept);
        ADD_FAILURE() << "the damaged file was loaded";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(std::string(e.what()), usualMessage);
    }
    EXPECT_TRUE(book.records.empty());
    EXPECT_EQ(kept.count(), 0u);
}

TEST_F(KeptRecordsTest, AFileWrittenToWhileTheLogsAreReadIsNotReplaced) {
    const std::string path = folder.writeFile("busy.twx", held);
    resetProcessState();
    RecordBook book;
    KeptRecords kept;
    loadBookForAppend(book, path, kept);
    ASSERT_GT(kept.count(), 0u);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    try {
        saveBook(book, path, kept);
        ADD_FAILURE() << "saved over a file that changed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("changed by something else"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readWholeFile(path), held + "x");
}

}  // namespace
}  // namespace trawlex
