// The rules for making, editing and deleting views, and the Edit View,
// View Manager and Sort Order dialogs' logic, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "views/SortOrderEditor.h"
#include "views/ViewColumnsEditor.h"
#include "commands/ViewManagerEditor.h"
#include "views/ViewRules.h"

namespace trawlex {
namespace {

using C = ColumnId;
using testing::BookTest;

// Builds a definition exactly as given: required columns are not added, and the sort order stays
// empty unless it is passed.
ViewPtr viewOf(std::string name, std::vector<ColumnId> columns, std::vector<ColumnId> sortOrder = {}) {
    auto view = std::make_shared<ViewDetails>();
    view->name = std::move(name);
    view->columns = std::move(columns);
    view->sortOrder = std::move(sortOrder);
    return view;
}

// The editor's add takes a position in the offered list, so tests look it up here instead of
// fixing a number. ADD_FAILURE does not stop the test; a column that is not offered gives
// list.size(), one past the last position.
std::size_t positionOf(const std::vector<ColumnId>& list, ColumnId column) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == column) return i;
    }
    ADD_FAILURE() << "column " << static_cast<int>(column) << " not offered";
    return list.size();
}

// The required columns are there before anything is added: none for Record, Hits and Order for
// Summary and Visits, and Description for TotalSummary.
TEST(ViewRulesTest, NewDefinitionsOpenWithTheirRequiredColumns) {
    struct Case {
        ViewType type;
        std::vector<ColumnId> current;
    };
    for (const Case& c : {Case{ViewType::Record, {}}, Case{ViewType::Summary, {C::Hits, C::Order}},
                          Case{ViewType::Visits, {C::Hits, C::Order}},
                          Case{ViewType::TotalSummary, {C::Description}}}) {
        const ViewColumnsEditor editor(c.type, std::make_shared<ViewDetails>());
        EXPECT_EQ(editor.current(), c.current) << viewTypeName(c.type);
    }
}

// Only the missing Hits is appended. File and Order keep their places, so opening an existing view
// does not rearrange it.
TEST(ViewRulesTest, RequiredColumnsMissingFromAViewAreAppendedAfterItsOwn) {
    const ViewColumnsEditor editor(ViewType::Summary, viewOf("Files", {C::File, C::Order}));
    EXPECT_EQ(editor.current(), (std::vector<ColumnId>{C::File, C::Order, C::Hits}));
}

TEST(ViewRulesTest, TotalKBytesRemovedFromTheTotalSummaryCanBeAddedBack) {
    const ViewPtr total = viewOf("Total Summary", {C::Description, C::Hits, C::TotalKBytes, C::DailyAvHits});
    ViewColumnsEditor editor(ViewType::TotalSummary, total);
    // remove and confirm return a refusal text, so an empty optional means success. add returns
    // true on success, which is why the checks below have opposite senses.
    ASSERT_FALSE(editor.remove(2));
    EXPECT_EQ(editor.current(), (std::vector<ColumnId>{C::Description, C::Hits, C::DailyAvHits}));
    const auto& offered = editor.available();
    // remove counts in the current columns but add counts in the offered ones, so the position has
    // to be looked up again.
    const auto at = std::find(offered.begin(), offered.end(), C::TotalKBytes);
    ASSERT_NE(at, offered.end()) << "Total KBytes is not offered";
    EXPECT_TRUE(editor.add(static_cast<std::size_t>(at - offered.begin())));
    EXPECT_FALSE(editor.confirm("Total Summary"));
    // The column comes back at the end and not in its old place. The definition itself changes
    // only on confirm.
    EXPECT_EQ(total->columns, (std::vector<ColumnId>{C::Description, C::Hits, C::DailyAvHits, C::TotalKBytes}));
}

// The text depends on the type alone, so the editors are opened without a definition; the
// constructor must accept null. The other two types give an empty string, not a null pointer,
// which EXPECT_STREQ would tell apart.
TEST(ViewRulesTest, TypeBoxNamesOnlyRecordAndSummaryViews) {
    EXPECT_STREQ(ViewColumnsEditor(ViewType::Record, nullptr).typeText(), "Full");
    EXPECT_STREQ(ViewColumnsEditor(ViewType::Summary, nullptr).typeText(), "Summary");
    EXPECT_STREQ(ViewColumnsEditor(ViewType::Visits, nullptr).typeText(), "");
    EXPECT_STREQ(ViewColumnsEditor(ViewType::TotalSummary, nullptr).typeText(), "");
}

// Two rules apply: a column the type requires cannot go, and a Record view, which requires none,
// cannot lose its last one. An empty optional means that the removal is allowed.
TEST(ViewRulesTest, RemovalRefusals) {
    struct Case {
        ViewType type;
        std::vector<ColumnId> columns;
        ColumnId removed;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {ViewType::Summary, {C::Hits, C::Order, C::File}, C::Hits, "The Hits field is required in this type of view"},
        {ViewType::Visits, {C::Hits, C::Order, C::EntryPage}, C::Order,
         "The Order field is required in this type of view"},
        {ViewType::TotalSummary, {C::Description, C::Hits}, C::Description,
         "The Description field is required in this type of view"},
        {ViewType::Record, {C::File}, C::File, "There must be at least one field in the view"},
        {ViewType::Record, {C::File, C::Date}, C::File, std::nullopt},
        {ViewType::Summary, {C::Hits, C::Order, C::File}, C::File, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removeColumnRefusal(c.type, c.columns, c.removed), c.refusal) << viewTypeName(c.type);
    }
}

// The argument is the position in the current columns. The refusal has to come before the list is
// touched, so the column keeps its place as well.
TEST(ViewRulesTest, RefusedRemovalKeepsTheColumn) {
    ViewColumnsEditor summary(ViewType::Summary, viewOf("Files", {C::Hits, C::Order, C::File}));
    EXPECT_EQ(summary.remove(0), "The Hits field is required in this type of view");
    EXPECT_EQ(summary.current(), (std::vector<ColumnId>{C::Hits, C::Order, C::File}));

    ViewColumnsEditor record(ViewType::Record, viewOf("Dates", {C::Date}));
    EXPECT_EQ(record.remove(0), "There must be at least one field in the view");
    EXPECT_EQ(record.current(), std::vector<ColumnId>{C::Date});
}

// The same offered position is added twice. The second call returns false and File stays in the
// list once.
TEST(ViewRulesTest, AddAppendsOnceAndRemoveTakesOut) {
    ViewColumnsEditor editor(ViewType::Record, viewOf("Hits", {C::Date}));
    const std::size_t file = positionOf(editor.available(), C::File);
    EXPECT_TRUE(editor.add(file));
    EXPECT_FALSE(editor.add(file));
    EXPECT_EQ(editor.current(), (std::vector<ColumnId>{C::Date, C::File}));
    EXPECT_EQ(editor.remove(0), std::nullopt);
    EXPECT_EQ(editor.current(), std::vector<ColumnId>{C::File});
}

// A move swaps two neighbours: Date, File, Code becomes File, Date, Code after moveDown(0), and
// File, Code, Date after moveUp(2). At the ends the call returns false and changes nothing.
TEST(ViewRulesTest, MovesSwapNeighboursAndStopAtTheEnds) {
    ViewColumnsEditor editor(ViewType::Record, viewOf("Hits", {C::Date, C::File, C::Code}));
    EXPECT_FALSE(editor.moveUp(0));
    EXPECT_FALSE(editor.moveDown(2));
    EXPECT_EQ(editor.current(), (std::vector<ColumnId>{C::Date, C::File, C::Code}));
    EXPECT_TRUE(editor.moveDown(0));
    EXPECT_EQ(editor.current(), (std::vector<ColumnId>{C::File, C::Date, C::Code}));
    EXPECT_TRUE(editor.moveUp(2));
    EXPECT_EQ(editor.current(), (std::vector<ColumnId>{C::File, C::Code, C::Date}));

    // An index of -1 stands for no selection and cannot move either way. The second argument of
    // canMoveDown is the number of entries, so with 3 of them index 2 is the last.
    EXPECT_FALSE(canMoveUp(-1));
    EXPECT_FALSE(canMoveUp(0));
    EXPECT_TRUE(canMoveUp(1));
    EXPECT_TRUE(canMoveDown(1, 3));
    EXPECT_FALSE(canMoveDown(2, 3));
    EXPECT_FALSE(canMoveDown(-1, 3));
}

TEST(ViewRulesTest, ConfirmWithoutANameChangesNothing) {
    const ViewPtr view = viewOf("Hits", {C::Date}, {C::Date});
    ViewColumnsEditor editor(ViewType::Record, view);
    // Leaves an unsaved change in the editor, so the checks below can show that a refused confirm
    // writes neither the columns nor the sort order.
    editor.add(positionOf(editor.available(), C::File));
    EXPECT_EQ(editor.confirm(""), "You must provide a name for the view");
    EXPECT_EQ(view->name, "Hits");
    EXPECT_EQ(view->columns, std::vector<ColumnId>{C::Date});
    EXPECT_EQ(view->sortOrder, std::vector<ColumnId>{C::Date});
}

// confirm keeps the existing sort keys and appends only the columns that they lack. With keys Date
// and File and columns Date and Code, only Code is added, and File stays although it is no longer
// shown.
TEST(ViewRulesTest, RemovedColumnStaysInTheSortOrderAndIsNotAddedTwice) {
    const ViewPtr view = viewOf("Hits", {C::Date, C::File}, {C::Date, C::File});
    {
        ViewColumnsEditor editor(ViewType::Record, view);
        ASSERT_EQ(editor.remove(1), std::nullopt);
        editor.add(positionOf(editor.available(), C::Code));
        ASSERT_EQ(editor.confirm("Hits by code"), std::nullopt);
    }
    EXPECT_EQ(view->name, "Hits by code");
    EXPECT_EQ(view->columns, (std::vector<ColumnId>{C::Date, C::Code}));
    EXPECT_EQ(view->sortOrder, (std::vector<ColumnId>{C::Date, C::File, C::Code}));

    // The second editor starts from the saved definition. File returns to the columns, but it is
    // still a sort key, so the sort order does not grow.
    ViewColumnsEditor again(ViewType::Record, view);
    again.add(positionOf(again.available(), C::File));
    ASSERT_EQ(again.confirm("Hits by code"), std::nullopt);
    EXPECT_EQ(view->sortOrder, (std::vector<ColumnId>{C::Date, C::File, C::Code}));
}

// Hits and Order are appended after the chosen columns. For a Summary the sort order then puts
// Hits first and keeps the rest in column order; a Visits view sorts in plain column order.
TEST(ViewRulesTest, NewSummaryViewSortsByHitsFirst) {
    ViewPtr made;
    ASSERT_EQ(makeNewView(ViewType::Summary, {C::File, C::Code}, "Files and codes", made), std::nullopt);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->columns, (std::vector<ColumnId>{C::File, C::Code, C::Hits, C::Order}));
    EXPECT_EQ(made->sortOrder, (std::vector<ColumnId>{C::Hits, C::File, C::Code, C::Order}));

    ViewPtr visits;
    ASSERT_EQ(makeNewView(ViewType::Visits, {C::EntryPage}, "Entries", visits), std::nullopt);
    EXPECT_EQ(visits->sortOrder, (std::vector<ColumnId>{C::EntryPage, C::Hits, C::Order}));

    // On a refusal the output pointer is left as it was, so it is still null after both calls.
    ViewPtr refused;
    EXPECT_EQ(makeNewView(ViewType::TotalSummary, {}, "Second", refused), "There is only one Total Summary view");
    EXPECT_EQ(makeNewView(ViewType::Record, {C::File}, "", refused), "You must provide a name for the view");
    EXPECT_EQ(refused, nullptr);
}

// The number is how many views of that type there are. A Total Summary is refused even with 3, the
// other types only when fewer than 2 exist, so a count of 0 is refused as well.
TEST(ViewRulesTest, DeletionRefusals) {
    EXPECT_EQ(deleteViewRefusal(ViewType::TotalSummary, 3), "The Total Summary view cannot be deleted");
    EXPECT_EQ(deleteViewRefusal(ViewType::Visits, 1),
              "The last named view cannot be deleted.\nThere must always be at least one named view");
    EXPECT_EQ(deleteViewRefusal(ViewType::Record, 0),
              "The last named view cannot be deleted.\nThere must always be at least one named view");
    EXPECT_EQ(deleteViewRefusal(ViewType::Visits, 2), std::nullopt);
}

// "beta" and "Beta" count as equal, so the sort has to be stable to keep them in their given
// order. Comparing the pointers shows that the same definitions were moved and not copied.
TEST(ViewRulesTest, NamesSortWithoutRegardToCaseAndKeepEqualNamesInOrder) {
    const ViewPtr first = viewOf("beta", {C::File});
    const ViewPtr second = viewOf("Beta", {C::Code});
    std::vector<ViewPtr> views{viewOf("gamma", {}), first, viewOf("Alpha", {}), second};
    sortViewsByName(views);
    std::vector<std::string> names;
    for (const ViewPtr& v : views) names.push_back(v->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Beta", "gamma"}));
    EXPECT_EQ(views[1], first);
    EXPECT_EQ(views[2], second);
}

// A Record view needs exactly one selected row, while Summary and Visits accept several.
// TotalSummary never offers details in these cases, and visit details come up only for Record.
TEST(ViewRulesTest, DetailsEnabling) {
    struct Case {
        ViewType type;
        std::size_t selected;
        // When this is false both commands are off in the cases below, whatever the type and the
        // number of selected rows.
        bool firstIsData;
        bool details;
        bool visitDetails;
    };
    const Case cases[] = {
        {ViewType::Record, 1, true, true, true},       {ViewType::Record, 2, true, false, false},
        {ViewType::Record, 1, false, false, false},    {ViewType::Record, 0, false, false, false},
        {ViewType::Summary, 3, true, true, false},     {ViewType::Summary, 1, false, false, false},
        {ViewType::Visits, 2, true, true, false},      {ViewType::TotalSummary, 1, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detailsEnabled(c.type, c.selected, c.firstIsData), c.details)
            << viewTypeName(c.type) << " " << c.selected;
        EXPECT_EQ(visitDetailsEnabled(c.type, c.selected, c.firstIsData), c.visitDetails)
            << viewTypeName(c.type) << " " << c.selected;
    }
}

// The headings follow the sort keys, not the columns: File comes before Order here, although the
// view shows it last. Moves and the reverse flag stay in the editor until confirm writes both to
// the view.
TEST(ViewRulesTest, SortOrderEditsACopyUntilConfirmed) {
    const ViewPtr view = viewOf("Files", {C::Hits, C::Order, C::File}, {C::Hits, C::File, C::Order});
    SortOrderEditor editor(view);
    EXPECT_EQ(editor.headings(), (std::vector<std::string>{"Hits", "File", "Order"}));
    EXPECT_FALSE(editor.moveUp(0));
    EXPECT_TRUE(editor.moveDown(0));
    editor.reverse = true;
    EXPECT_EQ(view->sortOrder, (std::vector<ColumnId>{C::Hits, C::File, C::Order}));
    EXPECT_FALSE(view->reverse);
    editor.confirm();
    EXPECT_EQ(view->sortOrder, (std::vector<ColumnId>{C::File, C::Hits, C::Order}));
    EXPECT_TRUE(view->reverse);
}

class ViewManagerEditorTest : public BookTest {
protected:
    // Returns a reference into the book, so tests can replace its list for a type directly. The
    // enum value is the index into viewsByType.
    std::vector<ViewPtr>& list(ViewType type) { return book.viewsByType[static_cast<std::size_t>(type)]; }
    RecordBook book;
};

TEST_F(ViewManagerEditorTest, OpensOnTheCurrentTypeWithTheCurrentViewSelected) {
    list(ViewType::Summary) = {viewOf("beta", {C::Hits, C::Order, C::File}), viewOf("Alpha", {C::Hits, C::Order}),
                               viewOf("gamma", {C::Hits, C::Order, C::Code})};
    // The view is looked up by name, so the list has to be filled before this call.
    book.selectView(ViewType::Summary, "gamma");
    const ViewManagerEditor editor(book);
    EXPECT_EQ(editor.type(), ViewType::Summary);
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // The position is in the sorted list: Alpha, beta, gamma puts gamma at 2. The selected view is
    // the very object the book has as its current one.
    EXPECT_EQ(editor.selected(), 2);
    EXPECT_EQ(editor.selectedView(), book.currentView);
}

TEST_F(ViewManagerEditorTest, AfterOkTheBookListsTheViewsInTheSortedOrder) {
    list(ViewType::Summary) = {viewOf("beta", {C::Hits, C::Order}), viewOf("Alpha", {C::Hits, C::Order}),
                               viewOf("gamma", {C::Hits, C::Order})};
    ViewManagerEditor editor(book);
    editor.selectType(ViewType::Summary);
    // The book's current view is of another type, so after the switch nothing is selected, and
    // editing is off until select is called.
    EXPECT_EQ(editor.selected(), -1);
    EXPECT_FALSE(editor.canEdit());
    // Position 1 is beta in the sorted list, while the book still has Alpha there. The last check
    // therefore also shows that positions refer to the editor's list.
    editor.select(1);
    // Writes the sorted list back to the book and makes the selected view the current one, along
    // with its type.
    editor.commit(book);
    std::vector<std::string> names;
    for (const ViewPtr& v : list(ViewType::Summary)) names.push_back(v->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(book.currentViewType, ViewType::Summary);
    EXPECT_EQ(book.currentView->name, "beta");
}

TEST_F(ViewManagerEditorTest, TotalSummaryCanBeEditedButNotMadeOrDeleted) {
    // A book as constructed opens on the Total Summary with its one view selected, so no
    // selectType or select call is needed here.
    ViewManagerEditor editor(book);
    ASSERT_EQ(editor.type(), ViewType::TotalSummary);
    EXPECT_TRUE(editor.canEdit());
    EXPECT_FALSE(editor.canDelete());
    EXPECT_FALSE(editor.canNew());
    EXPECT_EQ(editor.newRefusal(), "There is only one Total Summary view");
    // The call itself refuses as well, so the list stays whole even if the caller did not ask
    // canDelete first.
    EXPECT_EQ(editor.deleteSelected(), "The Total Summary view cannot be deleted");
    EXPECT_EQ(editor.views().size(), 1u);
}

// The rule counts the views in the editor's own list: with one the deletion is refused, and after
// addNew there are two and it goes through.
TEST_F(ViewManagerEditorTest, DeletingTheOnlyVisitsViewIsRefusedASecondGoes) {
    list(ViewType::Visits) = {viewOf("Entry Pages", {C::Hits, C::Order, C::EntryPage})};
    ViewManagerEditor editor(book);
    editor.selectType(ViewType::Visits);
    editor.select(0);
    EXPECT_EQ(editor.deleteSelected(),
              "The last named view cannot be deleted.\nThere must always be at least one named view");
    EXPECT_EQ(editor.views().size(), 1u);

    auto second = std::make_shared<ViewDetails>();
    ViewColumnsEditor columns(ViewType::Visits, second);
    columns.add(positionOf(columns.available(), C::ExitPage));
    // The name has to be set before addNew, because the editor places the view in the list by its
    // name.
    ASSERT_EQ(columns.confirm("Exit Pages"), std::nullopt);
    editor.addNew(second);
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"Entry Pages", "Exit Pages"}));
    EXPECT_EQ(editor.selectedView(), second);
    // addNew leaves the new view selected, so this removes "Exit Pages" and not the first one.
    EXPECT_EQ(editor.deleteSelected(), std::nullopt);
    EXPECT_EQ(editor.names(), std::vector<std::string>{"Entry Pages"});
    // The book keeps its list until OK.
    EXPECT_EQ(list(ViewType::Visits).size(), 1u);
    EXPECT_EQ(list(ViewType::Visits).front()->name, "Entry Pages");
}

TEST_F(ViewManagerEditorTest, NewSummaryJoinsSortedWithHitsFirst) {
    ViewManagerEditor editor(book);
    editor.selectType(ViewType::Summary);
    auto view = std::make_shared<ViewDetails>();
    ViewColumnsEditor columns(ViewType::Summary, view);
    columns.add(positionOf(columns.available(), C::Code));
    ASSERT_EQ(columns.confirm("aaa codes"), std::nullopt);
    editor.addNew(view);
    // "aaa codes" sorts ahead of the summary views a new book already has, so the selection
    // follows the view to position 0.
    EXPECT_EQ(editor.selected(), 0);
    // An empty definition starts with the required Hits and Order, and Code is added after them;
    // confirm takes the sort keys over in that order.
    EXPECT_EQ(view->sortOrder, (std::vector<ColumnId>{C::Hits, C::Order, C::Code}));
}

TEST_F(ViewManagerEditorTest, EditsStayWhenTheManagerIsCancelled) {
    ViewManagerEditor editor(book);
    editor.selectType(ViewType::Record);
    // Relies on a new book having at least one Record view, since the test does not fill the list.
    editor.select(0);
    const ViewPtr edited = editor.selectedView();
    ViewColumnsEditor columns(ViewType::Record, edited);
    // confirm writes to the definition that the editor and the book share, so the new name is in
    // the book at once, without commit.
    ASSERT_EQ(columns.confirm("zz renamed"), std::nullopt);
    // Tells the manager that a name may have changed. It sorts its list again and keeps the same
    // view selected, although "zz renamed" moves to the end.
    editor.edited();
    EXPECT_EQ(editor.selectedView(), edited);
    EXPECT_EQ(editor.names().back(), "zz renamed");
    // Cancel: the editor goes without commit, the shared definition keeps its name.
    EXPECT_NE(RecordBook::findView(list(ViewType::Record), "zz renamed"), nullptr);
}

}  // namespace
}  // namespace trawlex
