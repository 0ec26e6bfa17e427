// The filter dialog's handling of the sets themselves, without its window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "commands/FilterSetEditor.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using B = FilterBox;

class FilterSetEditorTest : public testing::BookTest {
protected:
    // Puts a set straight into the book, past the editor and its name checks. The tests call it
    // before making their editor, since the editor works on copies of the book's sets.
    void addSet(const std::string& name) {
        auto set = std::make_shared<Filter>();
        set->name = name;
        book.filterSets.push_back(set);
    }
    // Starts with one set, "General", at index 0, so sets added by a test begin at index 1.
    RecordBook book;
};

TEST_F(FilterSetEditorTest, WorksOnCopiesUntilConfirmed) {
    FilterSetEditor editor(book);
    ASSERT_EQ(editor.addNew("Pages"), std::nullopt);
    ASSERT_EQ(editor.rename("Only pages"), std::nullopt);
    EXPECT_EQ(book.filterSets.size(), 1u);
    EXPECT_EQ(book.filterSets[0]->name, "General");
    // Both sides are shared pointers, so this compares identity: a shared set would fail here even
    // with equal contents.
    EXPECT_NE(editor.sets()[0], book.filterSets[0]);
}

TEST_F(FilterSetEditorTest, NewSetIsShownModifiedAndNamesStayUnique) {
    FilterSetEditor editor(book);
    EXPECT_FALSE(editor.modified());
    ASSERT_EQ(editor.addNew("Pages"), std::nullopt);
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"General", "Pages"}));
    // Adding a set also moves the editor to it and marks it modified, with no call to
    // markModified.
    EXPECT_EQ(editor.shownIndex(), 1);
    EXPECT_TRUE(editor.modified());
    EXPECT_TRUE(editor.shownSet().all);
    EXPECT_EQ(editor.addNew("General"), "The name General has already been used");
    EXPECT_EQ(editor.rename("General"), "The name General has already been used");
    // "Pages" is the shown set itself, so the check makes no exception for a set keeping its own
    // name.
    EXPECT_EQ(editor.rename("Pages"), "The name Pages has already been used");
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"General", "Pages"}));
    // A set without a name could not be told from the others, nor chosen.
    EXPECT_EQ(editor.addNew(""), "A filter set needs a name");
    EXPECT_EQ(editor.rename(" "), "A filter set needs a name");
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"General", "Pages"}));
}

TEST_F(FilterSetEditorTest, DeletingTheSecondOfThreeShowsTheFirst) {
    addSet("Second");
    addSet("Third");
    // The editor opens on the book's current filter, so this has to be set before the editor is
    // made.
    book.currentFilter = 1;
    FilterSetEditor editor(book);
    ASSERT_EQ(editor.shownIndex(), 1);
    EXPECT_EQ(editor.deleteQuestion(), "Delete Second");
    // Sets the flag first, so that the last check shows the deletion clearing it.
    editor.markModified();
    editor.deleteShown();
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"General", "Third"}));
    // "Third" has moved down to index 1, yet the editor goes to index 0 and not to the set that
    // took the deleted one's place.
    EXPECT_EQ(editor.shownIndex(), 0);
    EXPECT_FALSE(editor.modified());
}

TEST_F(FilterSetEditorTest, TheLastSetCannotBeDeleted) {
    FilterSetEditor editor(book);
    EXPECT_EQ(editor.deleteRefusal(), "Cannot delete the last filter.\nThere must always be at least one filter");
    // Called in spite of the refusal: deleteShown itself keeps the last set, whether or not the
    // caller asked first.
    editor.deleteShown();
    EXPECT_EQ(editor.names(), std::vector<std::string>{"General"});
}

TEST_F(FilterSetEditorTest, ChoosingAnotherSetAppliesAChangedOneOrStays) {
    addSet("Second");
    FilterSetEditor editor(book);
    FilterForm form;
    form.show(editor.shownSet(), {}, {}, DayMonthYear);
    form.click(B::IncludeFiles, true);
    editor.markModified();
    // Leaving a modified set applies the form to it first. The files box is ticked with no file
    // listed, so the move is refused and the set stays as it was.
    EXPECT_EQ(editor.choose(1, form, DayMonthYear), "No Files selected");
    EXPECT_EQ(editor.shownIndex(), 0);
    EXPECT_TRUE(editor.shownSet().all);

    // The modified mark outlived the refusal, so the second try applies the form without another
    // markModified.
    form.files = {"/a.htm"};
    EXPECT_EQ(editor.choose(1, form, DayMonthYear), std::nullopt);
    EXPECT_EQ(editor.shownIndex(), 1);
    EXPECT_FALSE(editor.modified());
    EXPECT_TRUE(editor.sets()[0]->includeFiles);
    EXPECT_EQ(editor.sets()[0]->files, std::vector<std::string>{"/a.htm"});
}

TEST_F(FilterSetEditorTest, UnchangedSetIsNotAppliedWhenLeft) {
    addSet("Second");
    FilterSetEditor editor(book);
    FilterForm form;
    // The form would be refused for its empty file list if it were applied, so the successful
    // choice below shows it was not even checked.
    form.click(B::IncludeFiles, true);  // never marked modified
    EXPECT_EQ(editor.choose(1, form, DayMonthYear), std::nullopt);
    EXPECT_FALSE(editor.sets()[0]->includeFiles);
}

TEST_F(FilterSetEditorTest, ConfirmHandsTheSetsOverAndMakesTheShownOneCurrent) {
    // Present beforehand so that the last check proves confirming drops it.
    book.temporaryFilter = std::make_shared<Filter>();
    FilterSetEditor editor(book);
    ASSERT_EQ(editor.addNew("Pages"), std::nullopt);
    FilterForm form;
    form.show(editor.shownSet(), {}, {}, DayMonthYear);
    form.click(B::PagesOnly, true);
    ASSERT_EQ(editor.confirm(form, DayMonthYear, book), std::nullopt);
    ASSERT_EQ(book.filterSets.size(), 2u);
    EXPECT_EQ(book.currentFilter, 1);
    EXPECT_TRUE(book.filterSets[1]->pagesOnly);
    EXPECT_FALSE(book.filterSets[1]->all);
    EXPECT_EQ(book.temporaryFilter, nullptr);
}

TEST_F(FilterSetEditorTest, RefusedConfirmHandsNothingOver) {
    FilterSetEditor editor(book);
    // The new set counts as modified, so confirm has to apply the form to it and meets the bad
    // date range.
    ASSERT_EQ(editor.addNew("Dates"), std::nullopt);
    FilterForm form;
    form.click(B::DateRange, true);
    form.from = "01/03/03";
    EXPECT_EQ(editor.confirm(form, DayMonthYear, book), "Invalid Date");
    // The set added in the editor is held back too, not just the form's changes.
    EXPECT_EQ(book.filterSets.size(), 1u);
    EXPECT_EQ(book.currentFilter, 0);
}

// The host list offers each host the hits name once, sorted, with the
// empty host (hits whose log named none) only beside named ones.
TEST_F(FilterSetEditorTest, HostsPresentAreEachHostOnceSorted) {
    EXPECT_TRUE(hostsPresent(book).empty());
    const std::vector<RecordPtr> hits = testing::appendHits(book, {{}, {}, {}, {}, {}});
    EXPECT_TRUE(hostsPresent(book).empty());  // no hit names a host
    const char* hosts[] = {"shop.example", "shop.example", "blog.example", "shop.example", ""};
    // Pairs hosts with hits by position, so the array needs an entry for each of the five hits.
    // The book sees the change through the shared records.
    for (std::size_t i = 0; i < hits.size(); ++i) hits[i]->virtualHost = hosts[i];
    EXPECT_EQ(hostsPresent(book), (std::vector<std::string>{"", "blog.example", "shop.example"}));
    // This was the one hit without a host, so the empty entry goes from the list.
    hits.back()->virtualHost = "blog.example";
    EXPECT_EQ(hostsPresent(book), (std::vector<std::string>{"blog.example", "shop.example"}));
}

}  // namespace
}  // namespace trawlex
