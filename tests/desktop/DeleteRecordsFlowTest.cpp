// Delete records in the running program: exactly the hits on the selected
// rows go, and only a record view allows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// Builds one log line in the combined format. Only the address and the byte count differ among the
// hits on /a.htm, and the tests use the byte count to tell them apart.
std::string hitLine(const std::string& address, const std::string& time, const std::string& file, int bytes) {
    return address + " - - [05/Jan/2004:" + time + " +0000] \"GET " + file + " HTTP/1.1\" 200 " +
           std::to_string(bytes) + " \"-\" \"A\"";
}

// The list items whose last cell (Bytes in the default record view) is one of these.
void selectItemsWithBytes(const std::vector<std::string>& bytes) {
    // Item -1 means all items, so this clears the old selection. Rows are then found by their
    // text, because their order is up to the view. The check for empty texts is needed since
    // back() on an empty vector is undefined.
    list().SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    for (long item = 0; item < list().GetItemCount(); ++item) {
        const std::vector<std::string> texts = itemTexts(item);
        if (!texts.empty() && std::find(bytes.begin(), bytes.end(), texts.back()) != bytes.end()) {
            list().SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
}

// Sorted, so that the checks do not depend on the order in which the book holds its records.
std::vector<int> bytesHeld() {
    std::vector<int> bytes;
    for (const RecordPtr& r : book().records) bytes.push_back(r->bytes);
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

class DeleteRecordsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        doc().Modify(false);
        // Three clients fetch /a.htm in the same second: alike in date, time and file.
        const std::string site = makeDatabase(
            "delete.twx", {hitLine("10.0.0.1", "10:00:00", "/a.htm", 101), hitLine("10.0.0.2", "10:00:00", "/a.htm", 202),
                           hitLine("10.0.0.3", "10:00:00", "/a.htm", 303), hitLine("10.0.0.1", "10:05:00", "/b.htm", 404)});
        ASSERT_TRUE(openDatabase(site));
    }
};

TEST_F(DeleteRecordsFlow, TheTwoSelectedHitsOfARecordViewGo) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    selectItemsWithBytes({"202", "404"});
    // Makes sure that both rows were found before anything is deleted. The question asked next
    // takes its number from the selection.
    ASSERT_EQ(view().selectedRowIndices().size(), 2u);
    wxTEST_DIALOG(postCommand(cmd::DeleteRecords), ExpectMessage(wxYES, "Are you sure you want to delete 2 records"));
    EXPECT_EQ(bytesHeld(), (std::vector<int>{101, 303})) << "the hit on the selected row, not the first alike";
    std::vector<std::string> shown;
    for (long item = 0; item < list().GetItemCount(); ++item) shown.push_back(itemTexts(item).back());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "101"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "303"), shown.end());
    // The hits with 101 and 303 bytes share date, time and file with the deleted one. A deletion
    // that matched on these would have removed the wrong hit or all three.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "202"), shown.end());
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(DeleteRecordsFlow, AnsweringNoDeletesNothing) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    selectItemsWithBytes({"101"});
    // The question must have come up for the test to pass, so it is the answer No that keeps the
    // record, and the document stays unmodified.
    wxTEST_DIALOG(postCommand(cmd::DeleteRecords), ExpectMessage(wxNO, "Are you sure you want to delete 1 records"));
    EXPECT_EQ(bytesHeld(), (std::vector<int>{101, 202, 303, 404}));
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(DeleteRecordsFlow, ASummaryViewRefusesToDelete) {
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    // A row is selected first, so that the refusal comes from the kind of view and not from an
    // empty selection.
    list().SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxTEST_DIALOG(postCommand(cmd::DeleteRecords), ExpectMessage(wxOK, "Records can only be deleted in the Full View"));
    EXPECT_EQ(bytesHeld(), (std::vector<int>{101, 202, 303, 404}));
    EXPECT_FALSE(doc().IsModified());
}

}  // namespace
}  // namespace trawlex
