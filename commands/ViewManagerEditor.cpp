// The View Manager's rules over working copies of the book's view lists.
#include "commands/ViewManagerEditor.h"

#include <algorithm>

#include "book/RecordBook.h"
#include "views/ViewRules.h"

namespace trawlex {

ViewManagerEditor::ViewManagerEditor(const RecordBook& book)
    : lists(book.viewsByType), shownType(book.currentViewType) {
    // The type is used as an index into the lists, so one out of range is replaced before views()
    // first runs.
    if (index() >= lists.size()) shownType = ViewType::TotalSummary;
    for (auto& list : lists) sortViewsByName(list);
    reselect(book.currentView);
}

void ViewManagerEditor::selectType(ViewType type) {
    if (static_cast<std::size_t>(type) >= lists.size()) return;
    shownType = type;
    // A position counts only within its own list, so it can't carry over to another type.
    selection = -1;
}

std::vector<std::string> ViewManagerEditor::names() const {
    std::vector<std::string> texts;
    for (const ViewPtr& view : views()) texts.push_back(view ? view->name : std::string());
    return texts;
}

void ViewManagerEditor::select(int position) {
    // Any position outside the list becomes -1, which lets selectedView() index without a further
    // check.
    selection = position >= 0 && static_cast<std::size_t>(position) < views().size() ? position : -1;
}

ViewPtr ViewManagerEditor::selectedView() const { return selection >= 0 ? views()[selection] : nullptr; }

std::optional<std::string> ViewManagerEditor::newRefusal() const { return newViewRefusal(shownType); }

void ViewManagerEditor::addNew(const ViewPtr& view) {
    if (!view || newRefusal()) return;
    if (shownType == ViewType::Summary) putHitsFirst(*view);
    lists[index()].push_back(view);
    sortViewsByName(lists[index()]);
    reselect(view);
}

void ViewManagerEditor::edited() {
    // Held by pointer, since sorting can move it: the first of three views, renamed to sort last,
    // goes from 0 to 2.
    const ViewPtr view = selectedView();
    sortViewsByName(lists[index()]);
    reselect(view);
}

std::optional<std::string> ViewManagerEditor::deleteSelected() {
    // The refusal comes first, even with nothing selected; an empty result therefore doesn't prove
    // that a view was removed.
    if (auto refusal = deleteViewRefusal(shownType, views().size())) return refusal;
    if (selection < 0) return std::nullopt;
    auto& list = lists[index()];
    list.erase(list.begin() + selection);
    selection = -1;
    return std::nullopt;
}

void ViewManagerEditor::commit(RecordBook& book) const {
    // The lists go in first, so a view added here is in the book before it is selected by name.
    book.viewsByType = lists;
    const ViewPtr view = selectedView();
    if (view) book.selectView(shownType, view->name);
}

void ViewManagerEditor::reselect(const ViewPtr& view) {
    const auto& list = views();
    const auto found = std::find(list.begin(), list.end(), view);
    // Matches the pointer, not the name; a null view gives -1.
    selection = view && found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

}  // namespace trawlex
