// What the Edit View dialog does, without its window: the working column list
// of one definition, the columns the type offers, and the rules of Add,
// Remove, Move and OK.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "views/ViewDetails.h"

namespace trawlex {

class ViewColumnsEditor {
public:
    // The working list starts as the view's columns with the missing required
    // ones appended.
    ViewColumnsEditor(ViewType type, ViewPtr view);

    ViewType type() const { return viewType; }
    // The "View Type" box: "Full" for record views, "Summary" for summary
    // views, empty otherwise.
    const char* typeText() const;
    const std::string& initialName() const { return view->name; }
    const std::vector<ColumnId>& available() const { return offered; }
    const std::vector<ColumnId>& current() const { return working; }

    // Appends the offered column at the index unless the list has it; false
    // when nothing was added.
    bool add(std::size_t availableIndex);
    // Removes the current column at the index, or says why it may not.
    std::optional<std::string> remove(std::size_t currentIndex);
    bool moveUp(std::size_t currentIndex) { return moveItem(currentIndex, -1); }
    bool moveDown(std::size_t currentIndex) { return moveItem(currentIndex, +1); }

    // Writes the working list and the name into the definition (which every
    // holder shares), or says why not and changes nothing.
    std::optional<std::string> confirm(const std::string& name);

private:
    bool moveItem(std::size_t index, int direction);

    ViewType viewType;
    ViewPtr view;
    std::vector<ColumnId> offered;
    std::vector<ColumnId> working;
};

}  // namespace trawlex
