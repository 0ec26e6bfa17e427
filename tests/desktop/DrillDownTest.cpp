// Details, drill-down and visit details in the running program: from summary
// rows to the hits behind them, from one hit to its visit, and the fields of
// one hit, with the rules that enable them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "support/DialogControls.h"
#include "support/UiHarness.h"
#include "desktop/dialogs/RecordDetailsDlg.h"
#include "desktop/dialogs/SelectViewDlg.h"

namespace trawlex {
namespace {

using namespace uitest;

// Exercises the Details and Visit Details commands against a live document window. Small helpers
// format log lines, find the list item of a wanted row, select items and send a double-click; the
// fixture builds and opens a nine-hit database before each test. A test picks a view, selects
// rows, posts a command and answers the dialog it raises. It then compares the rows shown with a
// count made directly from the book's records. Row positions in the book double as list item
// numbers, so an index is good only until the next view switch.
std::string hit(const char* address, const char* time, const char* file, int bytes = 500) {
    return std::string(address) + " - - [01/Mar/2024:" + time + " +0000] \"GET " + file + " HTTP/1.1\" 200 " +
           std::to_string(bytes) + " \"-\" \"Mozilla/5.0\"";
}

// Two visits of 10.0.0.1 (the second after a pause of more than half an
// hour), one of 10.0.0.2, one of 10.0.0.3, and two images.
std::vector<std::string> visits() {
    return {hit("10.0.0.1", "10:00:00", "/a.htm"),       hit("10.0.0.2", "10:02:00", "/a.htm"),
            hit("10.0.0.2", "10:03:00", "/c.htm"),       hit("10.0.0.3", "10:04:00", "/d.htm"),
            hit("10.0.0.1", "10:05:00", "/b.htm", 1234), hit("10.0.0.1", "10:07:00", "/logo.gif"),
            hit("10.0.0.1", "10:10:00", "/c.htm"),       hit("10.0.0.1", "12:00:00", "/b.htm"),
            hit("10.0.0.3", "10:06:00", "/logo.gif")};
}

// Clears every item first, the blank and totals items included, so nothing selected earlier
// lingers. An empty list therefore leaves no selection at all.
void selectOnly(std::initializer_list<long> items) {
    for (long item = 0; item < list().GetItemCount(); ++item) list().SetItemState(item, 0, wxLIST_STATE_SELECTED);
    for (long item : items) list().SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// The item of the row whose record matches; -1 when none does.
long itemOf(const std::string& address, const std::string& file, int hour = -1) {
    const auto& rows = book().rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Record& r = rows[i]->record();
        if (std::string(r.ipAddress) == address && r.fileName() == file && (hour < 0 || r.dateTime.time.hours() == hour)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// Asks the row for its file rather than its record, which lets it find summary rows that stand for
// several hits.
long itemOfFile(const std::string& file) {
    for (std::size_t i = 0; i < book().rows.size(); ++i) {
        if (book().rows[i]->file() == file) return static_cast<long>(i);
    }
    return -1;
}

// ProcessEvent runs the handler before it returns, so a dialog it opens appears while the caller's
// expectation is still in force. The event carries its own item and leaves the selection
// untouched.
void doubleClick(long item) {
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list().GetId());
    event.m_itemIndex = item;
    event.SetEventObject(&list());
    list().GetEventHandler()->ProcessEvent(event);
}

// Any dialog at all: notes that one was shown and closes it.
class AnyDialog : public wxExpectModalBase<wxDialog, AnyDialog> {
public:
    explicit AnyDialog(bool& shown) : shown(&shown) {}

protected:
    int OnInvoked(wxDialog*) const override {
        *shown = true;
        return wxID_CANCEL;
    }

private:
    bool* shown;
};

class DrillDown : public ::testing::Test {
protected:
    void SetUp() override {
        // With the modified flag cleared, opening the next database raises no question about
        // saving the previous one.
        doc().Modify(false);
        // A file of its own per test: opening the file already open would only
        // bring its document forward.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(openDatabase(makeDatabase(name + ".twx", visits())));
        ASSERT_EQ(book().records.size(), 9u);
    }
    void showFileSummary() { wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary")); }
    void showRecords() { wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records")); }

    // The files of the rows of the record view on screen.
    std::multiset<std::string> shownFiles() {
        // A multiset keeps duplicates, so two hits on one file count as two and a missing or
        // doubled row shows up in the comparison.
        std::multiset<std::string> files;
        for (const RowPtr& row : book().rows) files.insert(row->file());
        return files;
    }
};

TEST_F(DrillDown, TwoFileRowsShowExactlyTheHitsOfBothFiles) {
    showFileSummary();
    const long pages = itemOfFile("/a.htm");
    const long images = itemOfFile("/logo.gif");
    ASSERT_GE(pages, 0);
    ASSERT_GE(images, 0);
    selectOnly({pages, images});
    EXPECT_TRUE(commandEnabled(cmd::Details));
    EXPECT_FALSE(commandEnabled(cmd::VisitDetails));
    // Read before the command runs, because the switch to the record view replaces the rows these
    // indices point into.
    const unsigned counted = book().rows[pages]->hits() + book().rows[images]->hits();

    wxTEST_DIALOG(postCommand(cmd::Details), ChooseView("Default Records"));
    ASSERT_EQ(book().currentViewType, ViewType::Record);
    // Counted over all records, independently of the filter and the rows: two hits on /a.htm and
    // two on /logo.gif make 4.
    std::size_t engine = 0;
    for (const RecordPtr& record : book().records) {
        if (record->fileName() == "/a.htm" || record->fileName() == "/logo.gif") ++engine;
    }
    EXPECT_EQ(engine, 4u);
    EXPECT_EQ(counted, engine);
    // "General" is on All; images pass in the drill-down all the same.
    EXPECT_EQ(shownFiles(), (std::multiset<std::string>{"/a.htm", "/a.htm", "/logo.gif", "/logo.gif"}));
    // The list holds two items beyond the rows, the blank line and the totals, so four hits give 6
    // items.
    EXPECT_EQ(list().GetItemCount(), static_cast<int>(engine) + 2);

    // A summary view counts every hit again.
    showFileSummary();
    // The drill-down rests on a temporary filter; leaving it set would keep later views limited to
    // the four hits.
    EXPECT_EQ(book().temporaryFilter, nullptr);
    EXPECT_EQ(book().filteredRecords.size(), book().records.size());
}

TEST_F(DrillDown, CancellingTheRecordViewChoiceKeepsTheSummaryWithoutTheDrillDown) {
    showFileSummary();
    const std::size_t rows = book().rows.size();
    selectOnly({itemOfFile("/b.htm")});
    // Details asks for a record view before anything changes on screen. Cancelling must leave the
    // view, its rows and the filter as they were.
    wxTEST_DIALOG(postCommand(cmd::Details), wxExpectDismissableModal<SelectViewDlg>(wxID_CANCEL));
    EXPECT_EQ(book().currentViewType, ViewType::Summary);
    EXPECT_EQ(book().currentView->name, "File Summary");
    EXPECT_EQ(book().temporaryFilter, nullptr);
    EXPECT_EQ(book().rows.size(), rows);
    EXPECT_EQ(list().GetItemCount(), static_cast<int>(rows) + 2);
}

TEST_F(DrillDown, VisitDetailsOnAnEntryHitShowsThatVisitsHits) {
    showRecords();
    const long entry = itemOf("10.0.0.1", "/a.htm");
    ASSERT_GE(entry, 0);
    selectOnly({entry});
    EXPECT_TRUE(commandEnabled(cmd::VisitDetails));
    // Kept as an address because the loop below tests identity: a record belongs to the visit when
    // its entry() is this very object, not merely an equal one.
    const Record* entryRecord = &book().rows[entry]->record();
    std::size_t engine = 0;
    for (const RecordPtr& record : book().records) {
        if (&record->entry() == entryRecord) ++engine;
    }
    // The hits at 10:00, 10:05 and 10:10 count. The image at 10:07 is not tied to the entry, and
    // the hit at 12:00 begins another visit.
    EXPECT_EQ(engine, 3u);

    wxTEST_DIALOG(postCommand(cmd::VisitDetails), ChooseView("Default Records"));
    EXPECT_EQ(book().rows.size(), engine);
    EXPECT_EQ(shownFiles(), (std::multiset<std::string>{"/a.htm", "/b.htm", "/c.htm"}));
    for (const RowPtr& row : book().rows) {
        EXPECT_EQ(row->ipAddress(), "10.0.0.1");
        // The hour separates the two visits of the same address; a row from the 12:00 visit would
        // fail here.
        EXPECT_EQ(row->record().dateTime.time.hours(), 10);
    }

    // The focus is gone with the next view switch.
    postCommand(cmd::TotalSummaryView);
    showRecords();
    EXPECT_EQ(book().rows.size(), book().records.size());
}

TEST_F(DrillDown, RecordDetailsShowsTheFieldsOfOneHit) {
    showRecords();
    // Hour 10 picks the 1234-byte hit, whose size also shows the thousands separator in the Bytes
    // field.
    const long item = itemOf("10.0.0.1", "/b.htm", 10);
    ASSERT_GE(item, 0);
    selectOnly({item});
    EXPECT_TRUE(commandEnabled(cmd::Details));
    // One set of checks serves both the command and the double-click, so the two routes cannot
    // drift apart. The date is written day first: 01/03/24 is 1 March.
    auto expectFields = [](RecordDetailsDlg* d) {
        EXPECT_EQ(d->GetTitle(), "Record Details");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdDateTime)), "01/03/24-10:05:00");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdIpAddress)), "10.0.0.1");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdPage)), "/b.htm");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdRequest)), "GET");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdUserAgent)), "Mozilla/5.0");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdCode)), "200");
        EXPECT_EQ(fromWx(d->field(RecordDetailsDlg::IdBytes)), "1,234");
        return wxID_OK;
    };
    wxTEST_DIALOG(postCommand(cmd::Details), Answer<RecordDetailsDlg>(expectFields));
    // A double-click on the row does the same.
    wxTEST_DIALOG(doubleClick(item), Answer<RecordDetailsDlg>(expectFields));
}

TEST_F(DrillDown, DetailsIsEnabledOnlyWhereItHasSomethingToShow) {
    showRecords();
    selectOnly({});
    EXPECT_FALSE(commandEnabled(cmd::Details));
    EXPECT_FALSE(commandEnabled(cmd::VisitDetails));

    // The totals row is the last item: nine hits plus two make 11 items, so its index is 10.
    const long totals = list().GetItemCount() - 1;
    selectOnly({totals});
    EXPECT_FALSE(commandEnabled(cmd::Details));
    bool shown = false;
    // Optional, since an expected dialog that never opens would itself fail the test. The flag
    // then tells whether one did open.
    wxTEST_DIALOG(doubleClick(totals), AnyDialog(shown).Optional());
    EXPECT_FALSE(shown) << "a double-click on the totals row opened a dialog";

    selectOnly({0, 1});
    EXPECT_FALSE(commandEnabled(cmd::Details));
    EXPECT_FALSE(commandEnabled(cmd::VisitDetails));
    // A double-click does not pass through the command's enabled state, so with two rows selected
    // the handler answers with a message instead.
    wxTEST_DIALOG(doubleClick(0), ExpectMessage(wxOK, "Can only view details for one record"));

    postCommand(cmd::TotalSummaryView);
    // A single selected item is not enough by itself: the total summary leaves Details disabled.
    selectOnly({0});
    EXPECT_FALSE(commandEnabled(cmd::Details));
}

}  // namespace
}  // namespace trawlex
