/*
 * Runs runReadLogCommand() with its dialogs replaced by scripted prompts and checks what the
 * record book holds afterwards. The command asks whether to append or overwrite when the book has
 * records, then asks for the dates and the file, checks that the file opens and holds log lines,
 * and then reads. An overwrite empties the book after those steps and before the read, so a
 * cancelled or refused log leaves the records alone. The scripted read calls readLog() and
 * settleRead(), so counts, visits and the filtered list are real results.
 */
#include "commands/ReadLogCommand.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "ingest/ExtensionLists.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedMessages.h"

namespace trawlex {
namespace {

// One log line in the combined layout. The minute counts from midnight and wraps after a day
// without moving the date: 1450 gives 00:10 on the same 5 January. The line must fit 159
// characters, or snprintf cuts it and its line end is lost, so file names have to stay short.
std::string hit(int address, int minute, const std::string& file) {
    char line[160];
    std::snprintf(line, sizeof line, "10.0.0.%d - - [05/Jan/2004:%02d:%02d:00 +0000] \"GET %s HTTP/1.1\" 200 10 \"-\" \"A\"\n",
                  address, minute / 60 % 24, minute % 60, file.c_str());
    return line;
}

std::string pageHits(int count, int firstMinute = 0) {
    std::string text;
    for (int i = 0; i < count; ++i) text += hit(i % 3, firstMinute + i, "/p" + std::to_string(i) + ".htm");
    return text;
}

// The dialogs of the command, answered from the test: each records what it
// was given and answers as set up.
class ScriptedPrompts : public ReadLogPrompts {
public:
    bool datesConfirmed = true;
    DateTime start;
    DateTime end;
    std::optional<std::string> file;  // nothing: the file dialog is cancelled
    // Asks for a stop once this many records have been read.
    std::optional<int64_t> stopAfter;

    // Call counts, with which a test shows that the command stopped before a given dialog or
    // before the read.
    int datesAsked = 0;
    int filesAsked = 0;
    int reads = 0;
    DateTime lastRecordGiven;
    bool noLastRecordGiven = false;
    // Taken before readLog() runs, so it shows whether an overwrite had already emptied the book.
    std::size_t recordsWhenReadStarted = 0;

    // Fills in the range even when the dialog is declined; the returned flag alone tells the
    // command to go on.
    bool askDates(const DateTime& lastRecord, bool noLastRecord, DateTime& s, DateTime& e) override {
        ++datesAsked;
        lastRecordGiven = lastRecord;
        noLastRecordGiven = noLastRecord;
        s = start;
        e = end;
        return datesConfirmed;
    }
    bool askFile(std::string& path) override {
        ++filesAsked;
        if (file) path = *file;
        return file.has_value();
    }
    // Reads on the calling thread. The stop flag is local and set from inside the progress
    // callback, so a stop follows a progress report and does not fall on an exact record.
    // settleRead() is called after a stopped read as well as a finished one.
    ReadLogResult read(RecordBook& book, LogSource& log, const DateTime& s, const DateTime& e) override {
        ++reads;
        recordsWhenReadStarted = book.records.size();
        std::atomic<bool> stop{false};
        auto progress = [&](const ReadProgress& p) {
            if (stopAfter && p.processed >= *stopAfter) stop = true;
        };
        ReadLogResult result = readLog(book, log, s, e, progress, &stop);
        settleRead(book);
        return result;
    }
};

class ReadLogCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        book = std::make_unique<RecordBook>();
    }
    void TearDown() override {
        // The book is destroyed before the process state is reset, the reverse of the order in
        // SetUp().
        book.reset();
        resetProcessState();
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const RecordPtr& r : book->records) names.push_back(r->fileName());
        return names;
    }

    // A book holding the two hits of the first log, read the ordinary way.
    void holdFirstLog() {
        prompts.file = folder.writeFile("first.log", hit(1, 10, "/a.htm") + hit(2, 20, "/b.htm"));
        ASSERT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
        ASSERT_EQ(book->records.size(), 2u);
        // Fresh prompts put the call counts back to zero and forget the file, so a test counts its
        // own runs alone.
        prompts = ScriptedPrompts();
    }

    testing::ScratchFolder folder;
    ScriptedMessages script;
    InstalledMessages installed{script};
    ScriptedPrompts prompts;
    std::unique_ptr<RecordBook> book;
};

TEST_F(ReadLogCommandTest, AnEmptyDatabaseIsReadWithoutTheQuestionAndWithoutTheBox) {
    prompts.file = folder.writeFile("a.log", hit(1, 10, "/a.htm") + hit(2, 20, "/logo.gif"));
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
    EXPECT_TRUE(prompts.noLastRecordGiven);
    EXPECT_EQ(files(), (std::vector<std::string>{"/a.htm", "/logo.gif"}));
    EXPECT_EQ(book->filteredRecords, book->records) << "filtered again";
    EXPECT_TRUE(book->rows.empty()) << "left to the showing of the view that follows";
    // The first hit from an address starts a visit, and its entry is the record itself.
    EXPECT_EQ(book->records[0]->visitEntry, book->records[0].get());
}

TEST_F(ReadLogCommandTest, AppendingContinuesAfterTheLastRecordHeld) {
    holdFirstLog();
    script.expectAsk(AppendOrOverwriteQuestion, Answer::Yes);
    prompts.file = folder.writeFile("second.log", hit(3, 30, "/c.htm"));
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
    EXPECT_FALSE(prompts.noLastRecordGiven);
    EXPECT_EQ(prompts.lastRecordGiven, book->records[1]->dateTime);
    EXPECT_EQ(files(), (std::vector<std::string>{"/a.htm", "/b.htm", "/c.htm"}));
}

TEST_F(ReadLogCommandTest, OverwritingEmptiesTheDatabaseOnlyOnceTheLogHasOpened) {
    holdFirstLog();
    script.expectAsk(AppendOrOverwriteQuestion, Answer::No);
    prompts.file = folder.writeFile("second.log", hit(3, 30, "/c.htm"));
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
    EXPECT_TRUE(prompts.noLastRecordGiven);
    EXPECT_EQ(prompts.recordsWhenReadStarted, 0u);
    EXPECT_EQ(files(), (std::vector<std::string>{"/c.htm"}));
}

TEST_F(ReadLogCommandTest, ALogThatCannotBeOpenedLeavesTheDatabaseAsItWas) {
    holdFirstLog();
    // This copies the pointers, so the later comparison asks for the same record objects in the
    // same order.
    const std::vector<RecordPtr> held = book->records;
    // A path with no file and a path that is a folder get the same message and outcome.
    for (const std::string& path : {folder.file("missing.log"), folder.path.string()}) {
        script.expectAsk(AppendOrOverwriteQuestion, Answer::No);
        script.expectTell("Could not open file: " + path);
        prompts.file = path;
        EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::NotOpened) << path;
        EXPECT_EQ(prompts.reads, 0);
        EXPECT_EQ(book->records, held) << "an overwrite must not empty it for a log never read";
    }
}

TEST_F(ReadLogCommandTest, AFileWithoutAccessLogLinesIsRefusedBeforeAnythingIsEmptied) {
    holdFirstLog();
    const std::vector<RecordPtr> held = book->records;
    // Garbage only, a line end missing at the end, and CR LF line ends.
    for (const std::string& text : {std::string("root:x:0:0:root:/root:/bin/bash\nbin:x:1:1"), std::string("a\r\n\r\nb\r\n"),
                                    std::string()}) {
        const std::string path = folder.writeFile("not-a-log", text);
        script.expectAsk(AppendOrOverwriteQuestion, Answer::No);
        if (!text.empty()) script.expectTell(NoAccessLogLines + path);
        prompts.file = path;
        const ReadLogOutcome outcome = runReadLogCommand(*book, prompts);
        if (text.empty()) {
            // An empty file is an empty log: read, and the database overwritten.
            EXPECT_EQ(outcome, ReadLogOutcome::Finished);
            continue;
        }
        EXPECT_EQ(outcome, ReadLogOutcome::NotALog);
        EXPECT_EQ(prompts.reads, 0);
        EXPECT_EQ(book->records, held);
    }
    // One access-log line after a long stretch of others is a log (the
    // empty log has emptied the database: no question).
    ASSERT_TRUE(book->records.empty());
    // The log line starts after 200001 other bytes, so a look at the first line or a short opening
    // stretch would miss it.
    const std::string late = folder.writeFile("late.log", std::string(200000, 'x') + "\n" + hit(4, 40, "/d.htm"));
    prompts.file = late;
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
    EXPECT_EQ(files(), (std::vector<std::string>{"/d.htm"}));
}

// A log of another layout than combined is a log too: the look before the
// read takes the layout the read will take.
TEST_F(ReadLogCommandTest, LogsOfOtherLayoutsAreRead) {
    const struct {
        const char* name;
        std::string text;
    } logs[] = {
        {"caddy.log",
         R"({"ts":1073296800,"request":{"remote_ip":"10.0.0.1","host":"h","method":"GET","uri":"/json.htm",)"
         R"("proto":"HTTP/1.1"},"status":200,"size":10})"
         "\n"},
        {"iis.log",
         "#Software: IIS\n#Fields: date time c-ip cs-method cs-uri-stem sc-status sc-bytes\n"
         "2004-01-05 10:00:00 10.0.0.1 GET /w3c.htm 200 10\n"},
    };
    for (const auto& log : logs) {
        prompts.file = folder.writeFile(log.name, log.text);
        // The first log finds the book empty and gets no question; the second overwrites the
        // record of the first.
        if (!book->records.empty()) script.expectAsk(AppendOrOverwriteQuestion, Answer::No);
        EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished) << log.name;
        EXPECT_EQ(book->records.size(), 1u) << log.name;
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"/w3c.htm"}));
}

TEST_F(ReadLogCommandTest, CancellingAnyStepChangesNothing) {
    holdFirstLog();
    const std::vector<RecordPtr> held = book->records;

    script.expectAsk(AppendOrOverwriteQuestion, Answer::Cancel);
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Cancelled);
    EXPECT_EQ(prompts.datesAsked, 0);

    // Each run gets one dialog further than the one before. Overwrite is chosen so that a book
    // emptied too early would show in the last check.
    script.expectAsk(AppendOrOverwriteQuestion, Answer::No);
    prompts.datesConfirmed = false;
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Cancelled);
    EXPECT_EQ(prompts.filesAsked, 0);

    script.expectAsk(AppendOrOverwriteQuestion, Answer::No);
    prompts.datesConfirmed = true;
    prompts.file.reset();
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Cancelled);
    EXPECT_EQ(prompts.filesAsked, 1);
    EXPECT_EQ(book->records, held);
}

TEST_F(ReadLogCommandTest, TheRangeFromTheDatesDialogLimitsTheRead) {
    prompts.file = folder.writeFile("a.log", pageHits(10));
    // The range is 00:03 to 00:05 with both ends included: of the hits at minutes 0 to 9, those at
    // 3, 4 and 5 remain.
    prompts.start.date.set(5, 1, 2004);
    prompts.start.time.set(0, 3, 0);
    prompts.end.date.set(5, 1, 2004);
    prompts.end.time.set(0, 5, 0);
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
    EXPECT_EQ(files(), (std::vector<std::string>{"/p3.htm", "/p4.htm", "/p5.htm"}));
}

TEST_F(ReadLogCommandTest, AStoppedReadKeepsWhatWasReadWithItsVisits) {
    prompts.file = folder.writeFile("big.log", pageHits(20000));
    // The first progress report with a record in it asks for the stop. How many records are read
    // by then is left open, hence the loose bounds.
    prompts.stopAfter = 1;
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Stopped);
    ASSERT_GT(book->records.size(), 0u);
    EXPECT_LT(book->records.size(), 20000u);
    for (const RecordPtr& r : book->records) ASSERT_NE(r->visitEntry, nullptr) << r->fileName();
    EXPECT_EQ(book->filteredRecords, book->records);
}

// A compressed log cut short: what was read stays, and the user is told the
// log was not read to its end.
TEST_F(ReadLogCommandTest, AReadErrorPartWayIsReportedAndTheRecordsReadStay) {
    const std::string path = folder.file("cut.log.gz");
    const std::string text = pageHits(3000);
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
    // Halved after gzclose(), which has written out the whole stream, so the end of the data is
    // missing for certain.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

    script.expectTell("Could not read " + path + ": the compressed data ends early");
    prompts.file = path;
    // The outcome is Finished despite the error; the message is what tells the user.
    EXPECT_EQ(runReadLogCommand(*book, prompts), ReadLogOutcome::Finished);
    EXPECT_GT(book->records.size(), 0u);
    EXPECT_LT(book->records.size(), 3000u);
}

}  // namespace
}  // namespace trawlex
