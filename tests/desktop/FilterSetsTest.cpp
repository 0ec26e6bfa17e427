// Filter sets in the running program: made, applied to a month, renamed,
// deleted, and the checks that keep the dialog open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "desktop/dialogs/FilterDlg.h"
#include "desktop/dialogs/FilterSetNameDlg.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "filters/FilterRules.h"
#include "support/DialogControls.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;
using D = FilterDlg;

// Drives the Filter dialog through making, renaming, deleting and validating sets, then checks
// what reaches the book. The fixture opens seven hits around March 2024 and switches to the record
// view, so the filter's effect can be read from the list. Each test queues its answers in the
// order the dialogs open: the Filter dialog first, then the name dialogs and messages raised while
// it is still up. Results are compared with a count taken straight from the records.
std::string hit(const char* address, const char* when, const char* file) {
    return std::string(address) + " - - [" + when + " +0000] \"GET " + file + " HTTP/1.1\" 200 500 \"-\" \"Mozilla/5.0\"";
}

// Hits in February, March (its first and last minutes) and April 2024.
std::vector<std::string> threeMonths() {
    // Two hits lie one second outside March, at 29 February 23:59:59 and 1 April 00:00:00, and two
    // sit exactly on its first and last seconds. A range that is off at either end changes the
    // count of 4.
    return {hit("10.0.0.1", "05/Feb/2024:10:00:00", "/winter.htm"),
            hit("10.0.0.2", "29/Feb/2024:23:59:59", "/winter.htm"),
            hit("10.0.0.3", "01/Mar/2024:00:00:00", "/spring.htm"),
            hit("10.0.0.4", "15/Mar/2024:12:00:00", "/spring.htm"),
            hit("10.0.0.5", "20/Mar/2024:08:30:00", "/winter.htm"),
            hit("10.0.0.6", "31/Mar/2024:23:59:59", "/spring.htm"),
            hit("10.0.0.7", "01/Apr/2024:00:00:00", "/spring.htm")};
}

// Keeps the book's order, so a position here is the value currentFilter holds for that set.
std::vector<std::string> setNames() {
    std::vector<std::string> names;
    for (const FilterPtr& set : book().filterSets) names.push_back(set->name);
    return names;
}

// What the engine itself counts in March 2024, file by file when asked.
std::size_t marchHits(const std::string& file = "") {
    // Goes through all records and ignores the active filter, which makes it an independent figure
    // to hold the filtered list against. An empty file name counts every file.
    std::size_t count = 0;
    for (const RecordPtr& record : book().records) {
        const Date date = record->dateTime.date;
        if (date.month() == 3 && date.year() == 2024 && (file.empty() || record->fileName() == file)) ++count;
    }
    return count;
}

// The hits the record view on screen lists (its items less the empty item
// and the totals row).
long shownHits() { return list().GetItemCount() - 2; }

// Each test opens a database file of its own: opening the file already open
// would only bring its document forward.
std::string testDatabase() {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".twx";
}

class FilterSets : public ::testing::Test {
protected:
    void SetUp() override {
        doc().Modify(false);
        ASSERT_TRUE(openDatabase(makeDatabase(testDatabase(), threeMonths())));
        ASSERT_EQ(book().records.size(), 7u);
        wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
        // All seven hits must be listed at the start, or a smaller count later would prove nothing
        // about the filter.
        ASSERT_EQ(shownHits(), 7);
    }
};

TEST_F(FilterSets, AMonthSetIsMadeAppliedRenamedOntoATakenNameAndDeleted) {
    wxTEST_DIALOG(postCommand(cmd::Filter),
                  Answer<D>([](D* d) {
                      // This press opens the name dialog while the Filter dialog is still running,
                      // so the second answer below is used up before the next line executes.
                      press(d, D::IdNew);
                      EXPECT_EQ(chosenText(d, D::IdSet), "March");
                      check(d, D::IdDateRange, true);
                      // Ticking any criterion clears All, since a set that passes everything
                      // cannot also be limited to dates.
                      EXPECT_FALSE(checked(d, D::IdAll));
                      choose(d, D::IdMonth, "Mar");
                      choose(d, D::IdYear, "24");
                      // Month and year together fill both date boxes with the whole month, here 1
                      // to 31 March.
                      EXPECT_EQ(text(d, D::IdFrom), "01/03/24");
                      EXPECT_EQ(text(d, D::IdTo), "31/03/24");
                      return press(d, wxID_OK);
                  }),
                  Answer<FilterSetNameDlg>([](FilterSetNameDlg* d) {
                      d->setName("March");
                      return wxID_OK;
                  }));
    EXPECT_EQ(setNames(), (std::vector<std::string>{"General", "March"}));
    EXPECT_EQ(book().currentFilter, 1);
    EXPECT_EQ(marchHits(), 4u);
    // The hit at 31 March 23:59:59 is among the four, so an end date without a time covers that
    // day to its last second.
    EXPECT_EQ(book().filteredRecords.size(), marchHits());
    EXPECT_EQ(shownHits(), 4);
    EXPECT_TRUE(doc().IsModified());

    wxTEST_DIALOG(postCommand(cmd::Filter),
                  Answer<D>([](D* d) {
                      EXPECT_EQ(chosenText(d, D::IdSet), "March");
                      EXPECT_TRUE(checked(d, D::IdDateRange));
                      EXPECT_EQ(text(d, D::IdTo), "31/03/24");
                      // The name dialog answers General, which is taken. The message is shown and
                      // both names stay as they were.
                      press(d, D::IdRename);
                      EXPECT_EQ(d->sets().names(), (std::vector<std::string>{"General", "March"}));
                      // Deleting asks first and gets a yes. The choice then falls back to General,
                      // with its All box ticked again.
                      press(d, D::IdDelete);
                      EXPECT_EQ(chosenText(d, D::IdSet), "General");
                      EXPECT_TRUE(checked(d, D::IdAll));
                      return press(d, wxID_OK);
                  }),
                  Answer<FilterSetNameDlg>([](FilterSetNameDlg* d) {
                      d->setName("General");
                      return wxID_OK;
                  }),
                  ExpectMessage(wxOK, "The name General has already been used"),
                  ExpectMessage(wxYES, "Delete March"));
    EXPECT_EQ(setNames(), std::vector<std::string>{"General"});
    // The index must move back to 0 with the deletion, as position 1 no longer exists.
    EXPECT_EQ(book().currentFilter, 0);
    EXPECT_EQ(book().filteredRecords.size(), book().records.size());
    EXPECT_EQ(shownHits(), 7);
}

TEST_F(FilterSets, AnEmptyNameIsRefusedWithAMessage) {
    wxTEST_DIALOG(postCommand(cmd::Filter),
                  Answer<D>([](D* d) {
                      press(d, D::IdNew);
                      // The refused name adds no set, and the Filter dialog stays usable and can
                      // still be closed with OK.
                      EXPECT_EQ(d->sets().names(), std::vector<std::string>{"General"});
                      return press(d, wxID_OK);
                  }),
                  Answer<FilterSetNameDlg>([](FilterSetNameDlg* d) {
                      d->setName("");
                      return wxID_OK;
                  }),
                  ExpectMessage(wxOK, EmptyFilterNameText));
    EXPECT_EQ(setNames(), std::vector<std::string>{"General"});
}

TEST_F(FilterSets, EachCheckKeepsTheDialogOpenAndCancelKeepsTheBook) {
    wxTEST_DIALOG(postCommand(cmd::Filter),
                  Answer<D>([](D* d) {
                      check(d, D::IdDateRange, true);
                      type(d, D::IdFrom, "01/03/24");
                      type(d, D::IdTo, "");
                      // A press that returns wxID_NONE means the dialog did not close. The three
                      // presses meet three different checks, in the order of the messages below:
                      // an empty end date, an end of 29 February before a start of 1 March, and a
                      // file criterion with no file picked.
                      EXPECT_EQ(press(d, wxID_OK), wxID_NONE);
                      type(d, D::IdTo, "29/02/24");
                      EXPECT_EQ(press(d, wxID_OK), wxID_NONE);
                      // The dates have to be valid again before the file check can be reached;
                      // otherwise the date message would come up a second time.
                      type(d, D::IdTo, "31/03/24");
                      check(d, D::IdIncludeFiles, true);
                      EXPECT_EQ(press(d, wxID_OK), wxID_NONE);
                      // All was cleared by the first box; the set still has it until applied.
                      EXPECT_TRUE(d->sets().shownSet().all);
                      return wxID_CANCEL;
                  }),
                  ExpectMessage(wxOK, "Invalid Date"),
                  ExpectMessage(wxOK, "Start date is later than end date"),
                  ExpectMessage(wxOK, "No Files selected"));
    ASSERT_EQ(book().filterSets.size(), 1u);
    // The boxes were changed but nothing was applied, so after Cancel the set in the book still
    // passes everything and the document is unmodified.
    EXPECT_TRUE(book().filterSets[0]->all);
    EXPECT_FALSE(book().filterSets[0]->dateRange);
    EXPECT_EQ(book().filteredRecords.size(), 7u);
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(FilterSets, ChosenFilesWithinTheMonthAreWhatPasses) {
    wxTEST_DIALOG(postCommand(cmd::Filter), Answer<D>([](D* d) {
                      check(d, D::IdIncludeFiles, true);
                      // The files offered come from the hits in the book, each listed once
                      // although several hits share it.
                      EXPECT_EQ(items(d, D::IdFiles), (std::vector<std::string>{"/spring.htm", "/winter.htm"}));
                      pick(d, D::IdFiles, {"/winter.htm"});
                      check(d, D::IdDateRange, true);
                      // Year before month here, the reverse of the first test; either order has to
                      // give the same range.
                      choose(d, D::IdYear, "24");
                      choose(d, D::IdMonth, "Mar");
                      return press(d, wxID_OK);
                  }));
    // No new set was made, so the criteria land in the first set itself.
    EXPECT_EQ(book().filterSets[0]->files, std::vector<std::string>{"/winter.htm"});
    // Three hits are on /winter.htm and four are in March, but only the one on 20 March is both.
    // Criteria in a set therefore narrow each other instead of adding up.
    EXPECT_EQ(marchHits("/winter.htm"), 1u);
    EXPECT_EQ(book().filteredRecords.size(), marchHits("/winter.htm"));
    EXPECT_EQ(shownHits(), 1);
}

}  // namespace
}  // namespace trawlex
