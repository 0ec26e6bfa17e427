// Copy, Select All, Export View, Export Report and Find on the main list, as
// a user reaches them from the menus and the tool bar's find field.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/srchctrl.h>
#include <wx/utils.h>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/WxText.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "output/ReportPanels.h"
#include "settings/Options.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// What a program prints, run to its end while this one keeps answering
// its X events (the clipboard's owner must answer xclip).
std::string outputOf(const wxString& command, long* status = nullptr) {
    // The output comes back split into lines, so each one gets its newline again, even a last line
    // the program printed without one. What went to the error stream is collected apart and
    // dropped.
    wxArrayString lines, errors;
    const long code = wxExecute(command, lines, errors, wxEXEC_SYNC);
    if (status) *status = code;
    std::string text;
    for (const wxString& line : lines) text += fromWx(line) + "\n";
    return text;
}

// Adds to the selection: items selected earlier stay selected, so a test that wants just these
// must start with none.
void select(std::initializer_list<long> items) {
    for (long item : items) list().SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

wxSearchCtrl& findField() { return *frame().findField(); }

// Types the text into the find field as keys would and waits for the list.
void typeFind(const std::string& text) {
    // SetValue sends the text event a key press would, and that event starts the find; ChangeValue
    // would set the text silently.
    findField().SetFocus();
    findField().SetValue(toWx(text));
    // The figures before these words depend on the database, so only the end of the status text is
    // compared. With the text itself in the comparison, a count left by a find for something else
    // does not end the wait.
    const std::string counted = "rows contain \"" + text + "\"";
    const auto done = [&] {
        const std::string status = statusText(0);
        return !view().findRunning() && status.size() >= counted.size() &&
               status.compare(status.size() - counted.size(), counted.size(), counted) == 0;
    };
    // Waits about five seconds at most, 500 rounds of 10 ms, and reports nothing when the time
    // runs out: the caller's own checks then fail on the old count. Yield(true) returns quietly if
    // a yield is already going on.
    for (int i = 0; i < 500 && !done(); ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
    }
}

class ListTools : public ::testing::Test {
protected:
    // Built once for the whole suite, 300 hits spread over five files. A test that changes a
    // database has to work on its own copy.
    static void SetUpTestSuite() { hits = makeDatabase("tools.twx", pageHits(300, 5)); }
    void SetUp() override {
        options().checkViewQuestion = false;
        postCommand(wxID_NEW);
        ASSERT_TRUE(openDatabase(hits));
        // The File Summary of this database has seven items: five files, an empty item and the
        // totals. The item numbers and counts in the tests rest on that.
        wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    }
    void TearDown() override {
        // ChangeValue sends no text event, so emptying the field here starts no find while the
        // test is being taken down. The document is then marked unmodified, so that the next New
        // or Open has no changes to ask about.
        findField().ChangeValue(wxString());
        doc().Modify(false);
    }
    static inline std::string hits;
};

TEST_F(ListTools, CopyOfTwoRowsPutsATabbedTextAndAnHtmlTableOnTheClipboard) {
    EXPECT_FALSE(commandEnabled(wxID_COPY));
    EXPECT_FALSE(commandEnabled(wxID_CUT));
    EXPECT_FALSE(commandEnabled(wxID_PASTE));
    // Item 1 is skipped on purpose: it lies between the two selected rows, so a copy of the whole
    // range would show up in the checks below.
    select({0, 2});
    ASSERT_TRUE(commandEnabled(wxID_COPY));
    postCommand(wxID_COPY);
    // Builds the expected line from the cells the list shows, joined by tabs, so the comparison
    // holds whichever columns the view has.
    const auto row = [](long item) {
        std::string line;
        for (const std::string& cell : itemTexts(item)) line += (line.empty() ? "" : "\t") + cell;
        return line + "\n";
    };
    std::string heading;
    for (const std::string& cell : headings()) heading += (heading.empty() ? "" : "\t") + cell;
    EXPECT_EQ(outputOf("xclip -o -selection clipboard"), heading + "\n" + row(0) + row(2));
    // The same copy offers a second format; xclip has to ask for it by its type, as it takes plain
    // text otherwise.
    const std::string html = outputOf("xclip -o -selection clipboard -t text/html");
    EXPECT_NE(html.find("<th>File</th>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>" + itemTexts(2).at(0) + "</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<td>" + itemTexts(1).at(0) + "</td>"), std::string::npos) << html;
}

TEST_F(ListTools, SelectAllThenCopyTakesTheTotalsRowToo) {
    postCommand(wxID_SELECTALL);
    EXPECT_EQ(list().GetSelectedItemCount(), list().GetItemCount());
    postCommand(wxID_COPY);
    const std::string text = outputOf("xclip -o -selection clipboard");
    // Headings, five files and the totals: the empty item is left out.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
    // The totals are the last item of the list. Its second cell is looked for, which shows that
    // the seventh line is really that row.
    EXPECT_NE(text.find(itemTexts(list().GetItemCount() - 1).at(1)), std::string::npos) << text;
}

TEST_F(ListTools, ExportOfAFilteredViewIsWhatTheBatchCommandShows) {
    // A filter set of two files, chosen in the file, then opened.
    const std::string db = (std::filesystem::path(scratchFolder()) / "filtered.twx").string();
    // The filter commands below write to the database, so they get a copy and the suite's shared
    // file keeps its unfiltered state.
    std::filesystem::copy_file(hits, db, std::filesystem::copy_options::overwrite_existing);
    const wxString cli = toWx(TRAWLEX_CLI);
    long status = -1;
    outputOf(cli + " filter add Two --db " + toWx(db) + " --include-files /page1.htm,/page3.htm", &status);
    ASSERT_EQ(status, 0);
    outputOf(cli + " filter select Two --db " + toWx(db), &status);
    ASSERT_EQ(status, 0);
    postCommand(wxID_NEW);
    ASSERT_TRUE(openDatabase(db));
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    // Two files pass the filter set, and with the empty item and the totals that makes four. The
    // filter was selected by the batch command, so the count also shows that opening the file
    // applies the stored choice.
    ASSERT_EQ(list().GetItemCount(), 4);

    const std::string csv = (std::filesystem::path(scratchFolder()) / "two.csv").string();
    ASSERT_TRUE(commandEnabled(cmd::ExportView));
    wxTEST_DIALOG(postCommand(cmd::ExportView), ChooseFile(csv));
    const std::string shown =
        outputOf(cli + " show " + toWx(db) + " --view \"File Summary\" --format csv --totals", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(readWholeFile(csv), shown);
    EXPECT_NE(shown.find("/page3.htm"), std::string::npos);

    const std::string jsonl = (std::filesystem::path(scratchFolder()) / "two").string();
    // The same view goes out again under a name ending in .jsonl. The batch command it is compared
    // with runs without --totals here, unlike the CSV one, so this format carries no totals row.
    wxTEST_DIALOG(postCommand(cmd::ExportView), ChooseFile(jsonl + ".jsonl"));
    EXPECT_EQ(readWholeFile(jsonl + ".jsonl"),
              outputOf(cli + " show " + toWx(db) + " --view \"File Summary\" --format jsonl"));
}

// The name below has 248 + 4 = 252 bytes. Common Linux file systems allow 255, so the name itself
// fits while an ending of four more bytes does not.
TEST_F(ListTools, AnExportThatCannotBeWrittenSaysWhyAndWritesNothing) {
    // A name the folder takes, but not with the temporary file's ending.
    const std::string target = (std::filesystem::path(scratchFolder()) / (std::string(248, 'v') + ".csv")).string();
    // Counting the folder's entries before and after also catches a temporary file left behind
    // under some other name, which the check on the target alone would miss.
    const auto before = std::distance(std::filesystem::directory_iterator(scratchFolder()), {});
    wxTEST_DIALOG(postCommand(cmd::ExportView), ChooseFile(target),
                  ExpectMessageContaining(wxID_OK, "No file was written."));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratchFolder()), {}), before);
}

TEST_F(ListTools, ExportReportWritesTheBatchReportAndShowsTheViewAgain) {
    const std::string page = (std::filesystem::path(scratchFolder()) / "report.html").string();
    wxTEST_DIALOG(postCommand(cmd::ExportReport), ChooseFile(page));
    const std::string written = readWholeFile(page);
    // The page of the batch command's default report of the same database.
    const std::string batch = (std::filesystem::path(scratchFolder()) / "batch.html").string();
    long status = -1;
    outputOf(toWx(TRAWLEX_CLI) + " report " + toWx(hits) + " -o " + toWx(batch), &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(written, readWholeFile(batch));
    // Every default panel is in the file, as a section or as a line saying why not.
    for (const PanelSpec* panel : defaultPanels()) {
        const bool section = written.find("<h2>" + panel->title + "</h2>") != std::string::npos;
        const bool leftOut = written.find("Left out: " + panel->title + ": ") != std::string::npos;
        // Unequal means exactly one of the two: a panel that is both shown and reported as left
        // out fails, and so does one that is missing without a word.
        EXPECT_TRUE(section != leftOut) << panel->title;
    }
    EXPECT_NE(written.find("<h2>Entry pages</h2>"), std::string::npos);
    // Making the report must not leave another view on the screen: the name pane and the seven
    // items are those of the File Summary chosen in SetUp.
    EXPECT_EQ(statusText(1), "File Summary");
    EXPECT_EQ(list().GetItemCount(), 7);
}

TEST_F(ListTools, FindNarrowsTheRowsAsOneTypesCountsThemAndEscapeClears) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    // One item for each of the 300 hits, then the empty item and the totals.
    ASSERT_EQ(list().GetItemCount(), 302);
    postCommand(cmd::Find);
    EXPECT_TRUE(findField().HasFocus() || wxWindow::FindFocus() != &list());
    // The files are named in lower case, so this matches only if the find ignores case. 60 rows
    // remain, and the empty item and the totals stay in the list, giving 62.
    typeFind("PAGE3.");
    // 300 hits over five files: a fifth of them.
    EXPECT_EQ(list().GetItemCount(), 62);
    EXPECT_EQ(statusText(0), "60 of 300 rows contain \"PAGE3.\"");
    EXPECT_EQ(itemTexts(5).at(1), "/page3.htm");
    // As a regular expression this would be malformed. It is taken as plain text that no row
    // contains, so just the empty item and the totals remain.
    typeFind("[.*");
    EXPECT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(statusText(0), "0 of 300 rows contain \"[.*\"");

    typeFind("page4");
    // The key event is made by hand and given straight to the field's handler, so the test needs
    // no real key press. ProcessEvent returns after the handlers have run, and the whole list is
    // expected back without a wait.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&findField());
    findField().GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(findField().IsEmpty());
    EXPECT_EQ(list().GetItemCount(), 302);
}

TEST_F(ListTools, CommandsOnARowOfANarrowedListReachTheRowShown) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    typeFind("page2.htm");
    // Item 1 is a position in the narrowed list. Looked up in the full list instead, the same
    // number could give a row of another file.
    select({1});
    ASSERT_EQ(view().selectedRowObjects().size(), 1u);
    EXPECT_EQ(view().selectedRowObjects()[0]->columnText(ColumnId::File), "/page2.htm");
}

TEST_F(ListTools, FindOnALargeViewGivesTheCount) {
    // 100000 hits over eight files are 12500 for each, which is the count expected for /page7; the
    // list adds its two closing items to make 12502.
    const std::string large = makeDatabase("large.twx", pageHits(100000, 8));
    postCommand(wxID_NEW);
    ASSERT_TRUE(openDatabase(large));
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    typeFind("/page7");
    EXPECT_EQ(statusText(0), "12500 of 100000 rows contain \"/page7\"");
    EXPECT_EQ(list().GetItemCount(), 12502);
}

}  // namespace
}  // namespace trawlex
