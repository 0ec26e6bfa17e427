/*
 * Checks the two steps that come before records are deleted. confirmDeletion() decides from the
 * view type and the number of selected rows whether deletion may go on, telling a refusal or
 * asking the user through scripted messages. recordsOfRows() then turns row numbers into the
 * records behind them.
 */
#include "commands/RecordDeletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "support/ScriptedMessages.h"

namespace trawlex {
namespace {

using testing::addHits;
using RecordDeletionTest = testing::BookTest;

TEST_F(RecordDeletionTest, OnlyARecordViewAllowsDeleting) {
    // Two rows are said to be selected, so the refusal comes from the view type alone.
    for (ViewType type : {ViewType::Summary, ViewType::Visits, ViewType::TotalSummary}) {
        ScriptedMessages script;
        InstalledMessages installed(script);
        script.expectTell("Records can only be deleted in the Full View");
        EXPECT_FALSE(confirmDeletion(type, 2)) << viewTypeName(type);
    }
}

TEST_F(RecordDeletionTest, NothingSelectedIsRefused) {
    ScriptedMessages script;
    InstalledMessages installed(script);
    script.expectTell("No records selected to be deleted");
    EXPECT_FALSE(confirmDeletion(ViewType::Record, 0));
}

TEST_F(RecordDeletionTest, TheQuestionCountsTheSelectedRowsAndOnlyYesDeletes) {
    for (Answer answer : {Answer::Yes, Answer::No}) {
        ScriptedMessages script;
        InstalledMessages installed(script);
        script.expectAsk("Are you sure you want to delete 3 records", answer);
        EXPECT_EQ(confirmDeletion(ViewType::Record, 3), answer == Answer::Yes);
    }
}

TEST_F(RecordDeletionTest, TheHitsOfTheSelectedRowsComeInRowOrder) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:00:00", .file = "/a.htm", .ip = "10.0.0.2"},
                               {.when = "2024-03-01 10:05:00", .file = "/b.htm"}});
    book.selectView(ViewType::Record, "");
    ASSERT_EQ(book.rows.size(), 3u);
    std::vector<RecordPtr> onRows;
    for (long row : {2L, 1L}) {
        // The cast to a reference throws if a row is not a full-view record, so a wrong view fails
        // the test here.
        onRows.push_back(dynamic_cast<const FullViewRecord&>(*book.rows[row]).recordPointer());
    }
    // The records come in the order the row numbers were given, 2 before 1; 7 and -1 are skipped.
    EXPECT_EQ(recordsOfRows(book, {2, 1, 7, -1}), onRows) << "rows past the end give nothing";

    book.selectView(ViewType::Summary, book.viewsByType[1].front()->name);
    EXPECT_TRUE(recordsOfRows(book, {0}).empty()) << "a summary row is no hit";
}

}  // namespace
}  // namespace trawlex
