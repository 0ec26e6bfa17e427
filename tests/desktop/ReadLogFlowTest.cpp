// The Read Log command in the running program: the append or overwrite
// question, the date range, the file, the progress dialog and its Stop, and
// the view shown again.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "core/TextHelpers.h"
#include "commands/ReadLogCommand.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "support/ChangeDialogs.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// One line of a log: a page hit on 5 January 2004 at the given minute of the day.
std::string hit(int address, int minute, const std::string& file, int day = 5) {
    // Longer text would be cut at 199 characters and lose its line end, running into the next hit,
    // so file names must be short.
    char line[200];
    // An address above 255 carries into the third byte: 499 becomes 10.0.1.243. Minute 615 becomes
    // 10:15 and 1439 becomes 23:59; from 1440 on the time starts again at 00:00 of the same day.
    std::snprintf(line, sizeof line,
                  "10.0.%d.%d - - [%02d/Jan/2004:%02d:%02d:00 +0000] \"GET %s HTTP/1.1\" 200 10 \"-\" \"A\"\n",
                  address / 256 % 256, address % 256, day, minute / 60 % 24, minute % 60, file.c_str());
    return line;
}

std::string gzipped(const std::string& name, const std::string& text) {
    // Writing an empty file first gives the path for the name; gzopen then fills that same file.
    const std::string path = writeFile(name, "");
    gzFile out = gzopen(path.c_str(), "wb");
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    // Closing writes out the data still held by zlib and the end of the gzip stream. The file is
    // not complete before this.
    gzclose(out);
    return path;
}

// Keeps the order of the records in the book, so a comparison checks their order as well as which
// hits were read.
std::vector<std::string> filesRead() {
    std::vector<std::string> files;
    for (const RecordPtr& r : book().records) files.push_back(r->fileName());
    return files;
}

// The Hits column of one line of the total summary on screen.
std::string totalLine(const std::string& name) {
    for (long item = 0; item < list().GetItemCount(); ++item) {
        const std::vector<std::string> texts = itemTexts(item);
        if (!texts.empty() && texts[0] == name) return texts.at(1);
    }
    // A text instead of an empty string, so that a failed comparison says which line was missing.
    return "no line " + name;
}

class ReadLogFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The mark must go before the New command, which would otherwise stop to ask about changes
        // left by an earlier test.
        doc().Modify(false);
        postCommand(wxID_NEW);
        ASSERT_TRUE(book().records.empty());
    }

    // A database of the three hits of the first log, read by the command.
    void readFirstLog() {
        const std::string first =
            writeFile("first.log", hit(1, 600, "/a.htm") + hit(2, 610, "/b.htm") + hit(1, 620, "/c.htm"));
        // No append or overwrite question is expected, since the database is still empty. The
        // dates come first and then the file.
        wxTEST_DIALOG(postCommand(cmd::ReadLog), EnterDates(), ChooseFile(first));
        ASSERT_EQ(book().records.size(), 3u);
    }
};

TEST_F(ReadLogFlow, AFirstLogIsReadThenASecondCompressedOneAppended) {
    DatesShown shown;
    const std::string first =
        writeFile("first.log", hit(1, 600, "/a.htm") + hit(2, 610, "/b.htm") + hit(1, 620, "/c.htm"));
    wxTEST_DIALOG(postCommand(cmd::ReadLog), EnterDates({{}}, &shown), ChooseFile(first));
    EXPECT_FALSE(shown.boxEnabled) << "nothing to continue from in an empty database";
    EXPECT_TRUE(shown.startEnabled);
    EXPECT_EQ(filesRead(), (std::vector<std::string>{"/a.htm", "/b.htm", "/c.htm"}));
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(totalLine("Hits"), "3");
    EXPECT_EQ(totalLine("Visits"), "2");
    EXPECT_EQ(statusText(0), "Read first.log (combined): 3 records added.");

    // The second log overlaps the first: with the box checked, only what
    // comes after the last hit held is read.
    const std::string second = gzipped("second.log.gz", hit(3, 615, "/old.htm") + hit(3, 625, "/d.htm") +
                                                            hit(2, 630, "/e.htm"));
    // The last hit held is at minute 620. The one at 615 is therefore passed over, while those at
    // 625 and 630 are added.
    wxTEST_DIALOG(postCommand(cmd::ReadLog), ExpectMessage(wxYES, AppendOrOverwriteQuestion),
                  EnterDates({{}}, &shown), ChooseFile(second));
    EXPECT_TRUE(shown.boxEnabled);
    EXPECT_TRUE(shown.boxChecked);
    // With the box checked the start comes from the last record, so the field shows that day but
    // cannot be edited.
    EXPECT_FALSE(shown.startEnabled);
    EXPECT_EQ(shown.startText, "05/01/04");
    EXPECT_EQ(filesRead(), (std::vector<std::string>{"/a.htm", "/b.htm", "/c.htm", "/d.htm", "/e.htm"}));
    EXPECT_EQ(totalLine("Hits"), "5");
    EXPECT_EQ(totalLine("Visits"), "3");
    EXPECT_EQ(statusText(0), "Read second.log.gz (combined): 2 records added, 1 line outside the date range.");
}

TEST_F(ReadLogFlow, DatesAreRefusedUntilARealRangeIsGiven) {
    // Two hits sit on the first and last minute of 5 January, with one on the day before and one
    // on the day after, to test both ends of the range.
    const std::string log = writeFile("days.log", hit(1, 600, "/day4.htm", 4) + hit(1, 0, "/day5-first.htm") +
                                                      hit(2, 1439, "/day5-last.htm") + hit(1, 0, "/day6.htm", 6));
    // The three pairs are tried in turn: 31 February does not exist, 6 January is later than 5
    // January, and the last pair is accepted. Dates are day first.
    wxTEST_DIALOG(postCommand(cmd::ReadLog),
                  EnterDates({{"31/02/04", ""}, {"06/01/04", "05/01/04"}, {"05/01/04", "05/01/04"}}),
                  ExpectMessage(wxOK, "Invalid start date"), ExpectMessage(wxOK, "Start date is later than end date"),
                  ChooseFile(log));
    // The same day as start and end covers all of it, from 00:00 to 23:59.
    EXPECT_EQ(filesRead(), (std::vector<std::string>{"/day5-first.htm", "/day5-last.htm"}));
}

TEST_F(ReadLogFlow, OverwritingThenCancellingTheFileDialogChangesNothing) {
    readFirstLog();
    // Reading the first log marked the document as changed. Clearing that lets the check at the
    // end tell whether the cancelled command marked it again.
    doc().Modify(false);
    // Holds the record pointers, so the later comparison asks for the very same records in the
    // same order, not for equal ones read anew.
    const std::vector<RecordPtr> held = book().records;
    DatesShown shown;
    wxTEST_DIALOG(postCommand(cmd::ReadLog), ExpectMessage(wxNO, AppendOrOverwriteQuestion),
                  EnterDates({{}}, &shown), ChooseFile("", wxID_CANCEL));
    EXPECT_FALSE(shown.boxEnabled) << "an overwrite has no last record to continue from";
    EXPECT_EQ(book().records, held);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(totalLine("Hits"), "3");
}

TEST_F(ReadLogFlow, ALogThatCannotBeOpenedLeavesTheDatabaseAsItWas) {
    readFirstLog();
    doc().Modify(false);
    const std::vector<RecordPtr> held = book().records;
    // Gone between the file dialog and the read.
    const std::string vanishing = writeFile("vanishing.log", hit(9, 700, "/x.htm"));
    // Acts as the usual file choice and then deletes the chosen file, so the dialog accepts a file
    // that exists and the command fails only when it opens it.
    struct RemoveOnChoice : ChooseFile {
        using ChooseFile::ChooseFile;
        int OnInvoked(wxFileDialog* dialog) const override {
            // The choice has to be made first, because the path to delete is taken from the dialog
            // afterwards.
            const int answer = ChooseFile::OnInvoked(dialog);
            std::remove(dialog->GetPath().ToStdString().c_str());
            return answer;
        }
    };
    wxTEST_DIALOG(postCommand(cmd::ReadLog), ExpectMessage(wxNO, AppendOrOverwriteQuestion), EnterDates(),
                  RemoveOnChoice(vanishing), ExpectMessage(wxOK, "Could not open file: " + vanishing));
    EXPECT_EQ(book().records, held) << "the overwrite must wait until the log has opened";
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(totalLine("Hits"), "3");
}

TEST_F(ReadLogFlow, AFileWithoutAccessLogLinesIsRefusedAndTheDatabaseKept) {
    readFirstLog();
    doc().Modify(false);
    const std::vector<RecordPtr> held = book().records;
    // Plain text with numbers and slashes, but no line in the form of an access log.
    const std::string services = writeFile("services", "# Network services\ntcpmux 1/tcp\necho 7/tcp\necho 7/udp\n");
    // Overwriting: the database must not be emptied for a wrong file.
    wxTEST_DIALOG(postCommand(cmd::ReadLog), ExpectMessage(wxNO, AppendOrOverwriteQuestion), EnterDates(),
                  ChooseFile(services), ExpectMessage(wxOK, NoAccessLogLines + services));
    EXPECT_EQ(book().records, held);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(totalLine("Hits"), "3");
}

TEST_F(ReadLogFlow, TheCountOfLinesNotUnderstoodStaysInTheStatusBar) {
    // The bad lines stand between two good ones, so the second good hit is read only if the reader
    // carries on past them.
    const std::string log = writeFile("some-garbage.log", hit(1, 600, "/a.htm") + "not a log line\n" +
                                                              "[[ ]] garbage\n" + hit(2, 610, "/b.htm"));
    wxTEST_DIALOG(postCommand(cmd::ReadLog), EnterDates(), ChooseFile(log));
    ASSERT_EQ(book().records.size(), 2u);
    // Lets waiting events be handled first, so that the check shows the message is still there
    // afterwards.
    letEventsRun();
    EXPECT_EQ(statusText(0),
              "Read some-garbage.log (combined): 2 records added, 2 lines not understood.");
}

// The layout found for the file is named as the batch command names it.
TEST_F(ReadLogFlow, TheStatusBarNamesTheLayoutTheLogWasReadWith) {
    // The pieces join into one line of JSON, and only the last, an ordinary string, adds the line
    // end. The time stamp is half a second past 10:00 UTC on 5 January 2004.
    const std::string caddy = writeFile(
        "caddy.log",
        R"({"ts":1073296800.5,"request":{"remote_ip":"10.0.0.1","host":"example.org","method":"GET","uri":"/a.htm",)"
        R"("proto":"HTTP/1.1","headers":{"User-Agent":["A"]}},"status":200,"size":10,"duration":0.01})"
        "\n");
    wxTEST_DIALOG(postCommand(cmd::ReadLog), EnterDates(), ChooseFile(caddy));
    ASSERT_EQ(book().records.size(), 1u);
    EXPECT_EQ(filesRead(), (std::vector<std::string>{"/a.htm"}));
    letEventsRun();
    EXPECT_EQ(statusText(0), "Read caddy.log (json): 1 record added.");
}

// The rows of the list as "first cell, second cell".
std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    for (long item = 0; item < list().GetItemCount(); ++item) {
        const std::vector<std::string> texts = itemTexts(item);
        // Leaves out items with an empty first cell, so only named rows are compared. A row with
        // the cells "/a.html" and "1" becomes "/a.html 1".
        if (texts.size() >= 2 && !texts[0].empty()) rows.push_back(texts[0] + " " + texts[1]);
    }
    return rows;
}

// A log out of the order the database keeps (hits of one second in another
// file order, a hit written after a later one) gives, read and appended in
// the program, the visits trawlex-cli shows for it, and the same again once
// saved and reopened.
TEST_F(ReadLogFlow, VisitsAreTheSameReadAppendedAndReopened) {
    // Takes the time as text because these cases turn on seconds, which hit() always writes as 00.
    auto at = [](const std::string& address, const std::string& when, const std::string& file) {
        return address + " - - [05/Jan/2004:" + when + " +0000] \"GET " + file + " HTTP/1.1\" 200 100 \"-\" \"A\"\n";
    };
    // Two kinds of disorder: /index.html and / fall in the same second, and the hit of 10:20:05 is
    // written before that of 10:20:02.
    const std::string first = writeFile(
        "unordered-1.log", at("10.0.0.1", "10:00:00", "/index.html") + at("10.0.0.1", "10:00:00", "/") +
                               at("10.0.0.1", "10:10:00", "/docs/") + at("10.0.0.2", "10:20:05", "/b.html") +
                               at("10.0.0.2", "10:20:02", "/a.html") + at("10.0.0.2", "10:30:00", "/c.html"));
    const std::string second =
        writeFile("unordered-2.log", at("10.0.0.2", "12:00:09", "/x.html") + at("10.0.0.2", "12:00:03", "/y.html"));
    wxTEST_DIALOG(postCommand(cmd::ReadLog), EnterDates(), ChooseFile(first));
    wxTEST_DIALOG(postCommand(cmd::ReadLog), ExpectMessage(wxYES, AppendOrOverwriteQuestion), EnterDates(),
                  ChooseFile(second));
    ASSERT_EQ(book().records.size(), 8u);
    EXPECT_EQ(totalLine("Visits"), "3");
    // Each visit starts with its first hit in the order of the database, not of the file: / goes
    // before /index.html in their shared second, /a.html is earlier than /b.html, and /y.html
    // earlier than /x.html.
    const std::vector<std::string> entryPages = {"/ 1", "/a.html 1", "/y.html 1"};
    wxTEST_DIALOG(postCommand(cmd::VisitsView), ChooseView("Entry Pages"));
    EXPECT_EQ(shownRows(), entryPages);

    const std::string saved = writeFile("unordered.twx", "");
    wxTEST_DIALOG(postCommand(wxID_SAVEAS), ChooseFile(saved));
    // Empties the program before reopening, so the rows compared next can only come from the saved
    // file.
    postCommand(wxID_NEW);
    ASSERT_TRUE(openDatabase(saved));
    wxTEST_DIALOG(postCommand(cmd::VisitsView), ChooseView("Entry Pages"));
    EXPECT_EQ(shownRows(), entryPages);
}

TEST_F(ReadLogFlow, StoppingALargeReadKeepsWhatWasReadWithItsVisits) {
    std::string text;
    // Large enough for the stop to arrive while lines are still left to read.
    const int lines = 300000;
    text.reserve(static_cast<std::size_t>(lines) * 90);
    // There are 300 hits to a minute, so the last falls at minute 999, or 16:39. The times never
    // wrap round or go back, and 500 addresses share the hits.
    for (int i = 0; i < lines; ++i) text += hit(i % 500, i / 300 % 1440, "/p" + std::to_string(i % 50) + ".htm");
    const std::string big = writeFile("big.log", text);

    for (StopTheRead::By by : {StopTheRead::By::StopButton, StopTheRead::By::Escape, StopTheRead::By::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(by));
        // The round before left a partly read, changed database; without this the New command
        // would ask about it.
        doc().Modify(false);
        postCommand(wxID_NEW);
        // Must exist before the command is posted, because the next statement does not return
        // until the read is over.
        StopTheRead stopper(by);
        wxTEST_DIALOG(postCommand(cmd::ReadLog), EnterDates(), ChooseFile(big));
        EXPECT_TRUE(stopper.pressed());
        const std::size_t read = book().records.size();
        EXPECT_GT(read, 0u);
        EXPECT_LT(read, static_cast<std::size_t>(lines)) << "the read went on to the end";
        // Visits have to be worked out for the records kept even when the read was cut short, so
        // each one must have its entry.
        for (const RecordPtr& r : book().records) {
            ASSERT_NE(r->visitEntry, nullptr) << "no visit worked out for " << r->fileName();
        }
        EXPECT_EQ(totalLine("Hits"), groupThousands(static_cast<unsigned long long>(read))) << "the view shows the partial result";
        // The progress dialog must be gone however it was stopped, or the next round would start
        // with one still registered.
        EXPECT_EQ(ReadLogDlg::running(), nullptr);
    }
}

}  // namespace
}  // namespace trawlex
