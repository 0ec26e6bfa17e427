// Appending a log to a saved database: a load that leaves the visits to the
// read that follows must end where a full load followed by the read ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

std::string hit(const std::string& address, int minute, const std::string& file) {
    char when[40];
    std::snprintf(when, sizeof when, "%02d/Mar/2024:%02d:%02d:00 +0000", 1 + minute / (24 * 60), minute / 60 % 24,
                  minute % 60);
    return address + " - - [" + when + "] \"GET " + file + " HTTP/1.1\" 200 10 \"-\" \"Agent\"\n";
}

// The minute of the i-th hit held: 4 minutes apart (an address's hits 20
// minutes apart), now and then 19 (35 for the address); over midnight into a
// second day.
int heldMinute(int i) { return 22 * 60 + i * 4 + (i / 13) * 15; }
std::string heldAddress(int i) { return "10.0.0." + std::to_string(i % 5); }
std::string heldFile(int i) { return i % 4 == 0 ? "/logo.gif" : "/p" + std::to_string(i % 9) + ".html"; }

constexpr int HeldHits = 120;

// Page hits and images of five addresses, and a sixth address that hits a
// page in the same second as another now and then.
std::string heldLog() {
    std::string log;
    for (int i = 0; i < HeldHits; ++i) {
        log += hit(heldAddress(i), heldMinute(i), heldFile(i));
        if (i % 6 == 1) log += hit("10.0.0.9", heldMinute(i), heldFile(i));
    }
    return log;
}

// What an append reads: a first line earlier than the last hits held, one
// equal to a held hit in date, time and file, lines earlier than the first
// one read, hits that continue visits held open or start new ones, and a new
// address.
std::string appendedLog() {
    const int last = heldMinute(HeldHits - 1);
    return hit("10.0.0.3", heldMinute(HeldHits - 6), heldFile(HeldHits - 6)) +
           hit("10.0.0.1", heldMinute(HeldHits - 9) + 1, "/p3.html") +
           hit("10.0.0.8", heldMinute(HeldHits - 4), heldFile(HeldHits - 4)) +
           hit("10.0.0.3", last + 20, "/p4.html") + hit("10.0.0.4", last + 25, "/a.gif") +
           hit("10.0.0.7", last + 30, "/p1.html") + hit("10.0.0.3", last + 52, "/p5.html") +
           hit("10.0.0.1", last + 90, "/p6.html") + hit("10.0.0.2", last + 100, "/p2.html");
}

// The file after the append, and each hit's visit as the positions of its
// entry and exit among the records (-1: none).
struct Appended {
    std::string bytes;
    std::vector<std::pair<long, long>> visits;
    std::size_t filtered = 0;
};

class AppendTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        RecordBook book;
        readLog(book, folder.writeFile("held.log", heldLog()), DateTime{}, DateTime{});
        finishRead(book);
        saveBook(book, held);
    }
    void TearDown() override { resetProcessState(); }

    Appended append(AfterLoad after, DateTime from) {
        resetProcessState();
        RecordBook book;
        loadBook(book, held, after);
        readLog(book, appended, from, DateTime{});
        finishRead(book);
        Appended out;
        ArchiveWriter writer;
        book.store(writer);
        out.bytes = writer.bytes();
        std::map<const Record*, long> position;
        for (std::size_t i = 0; i < book.records.size(); ++i) position[book.records[i].get()] = static_cast<long>(i);
        auto at = [&position](const Record* r) { return r ? position.at(r) : -1L; };
        for (const RecordPtr& r : book.records) out.visits.emplace_back(at(r->visitEntry), at(r->visitExit));
        out.filtered = book.filteredRecords.size();
        return out;
    }

    testing::ScratchFolder folder;
    std::string held = folder.file("held.twx");
    std::string appended = folder.writeFile("appended.log", appendedLog());
};

TEST_F(AppendTest, ALoadThatLeavesTheVisitsToTheReadEndsAsAFullLoadAndTheReadDo) {
    // The whole log, and only what follows a held hit near the end (the
    // read's start as --from gives it).
    DateTime late;
    late.date.set(1 + heldMinute(HeldHits - 8) / (24 * 60), 3, 2024);
    late.time.set(heldMinute(HeldHits - 8) / 60 % 24, heldMinute(HeldHits - 8) % 60, 0);
    for (const DateTime& from : {DateTime{}, late}) {
        const Appended full = append(AfterLoad::Analyse, from);
        const Appended deferred = append(AfterLoad::ReadFollows, from);
        ASSERT_GT(full.visits.size(), static_cast<std::size_t>(HeldHits + 20 + 6));
        EXPECT_EQ(deferred.bytes, full.bytes);
        EXPECT_EQ(deferred.visits, full.visits);
        EXPECT_EQ(deferred.filtered, full.filtered);
    }
}

}  // namespace
}  // namespace trawlex
