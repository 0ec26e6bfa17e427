// The Sort Order dialog's rules over a copy of a view's sort keys.
#include "views/SortOrderEditor.h"

#include <memory>
#include <utility>

#include "views/ViewRules.h"

namespace trawlex {

// view is declared before order and so is ready when order copies its keys; a null view is
// replaced by a new definition that only this editor holds.
SortOrderEditor::SortOrderEditor(ViewPtr edited)
    : view(edited ? std::move(edited) : std::make_shared<ViewDetails>()), order(view->sortOrder) {
    reverse = view->reverse;
}

std::vector<std::string> SortOrderEditor::headings() const {
    std::vector<std::string> texts;
    for (ColumnId column : order) texts.push_back(columnInfo(column).heading);
    return texts;
}

bool SortOrderEditor::moveUp(std::size_t index) { return moveItem(order, index, -1); }
bool SortOrderEditor::moveDown(std::size_t index) { return moveItem(order, index, +1); }

// Const because it changes the shared definition and not the editor; each holder of the view sees
// the new order.
void SortOrderEditor::confirm() const {
    view->sortOrder = order;
    view->reverse = reverse;
}

}  // namespace trawlex
