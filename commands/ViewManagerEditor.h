// What the View Manager does, without its window: working copies of the four
// lists of definitions (the definitions themselves stay shared with the
// book), the type and name chosen, and the rules of New, Edit, Delete and OK.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "views/ViewDetails.h"

namespace trawlex {

class RecordBook;

class ViewManagerEditor {
public:
    // Every list sorted by name without regard to case; the book's current
    // type shown with its current view selected.
    explicit ViewManagerEditor(const RecordBook& book);

    ViewType type() const { return shownType; }
    // Shows another type, nothing selected.
    void selectType(ViewType type);
    const std::vector<ViewPtr>& views() const { return lists[index()]; }
    std::vector<std::string> names() const;
    // -1 when nothing is selected.
    int selected() const { return selection; }
    void select(int position);
    ViewPtr selectedView() const;

    bool canEdit() const { return selection >= 0; }
    bool canDelete() const { return selection >= 0 && shownType != ViewType::TotalSummary; }
    bool canNew() const { return shownType != ViewType::TotalSummary; }

    std::optional<std::string> newRefusal() const;
    // A definition confirmed in Edit View joins the shown list, sorted in,
    // and is selected; a summary view sorts by hit count first.
    void addNew(const ViewPtr& view);
    // After the selected definition was edited: sorts again, keeps it selected.
    void edited();
    // Removes the selected definition, or says why not.
    std::optional<std::string> deleteSelected();

    // Hands the lists to the book and makes the selected view current.
    void commit(RecordBook& book) const;

private:
    std::size_t index() const { return static_cast<std::size_t>(shownType); }
    void reselect(const ViewPtr& view);

    std::array<std::vector<ViewPtr>, ViewTypeCount> lists;
    ViewType shownType;
    int selection = -1;
};

}  // namespace trawlex
