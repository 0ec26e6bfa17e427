// The Edit View dialog's rules over a working copy of the columns.
#include "views/ViewColumnsEditor.h"

#include <algorithm>
#include <utility>

#include "views/ViewRules.h"

namespace trawlex {

// view is declared before working, so it is set by the time working copies its columns; edits then
// touch only the copy until confirm. A null view is replaced by an empty definition that nobody
// else holds.
ViewColumnsEditor::ViewColumnsEditor(ViewType type, ViewPtr edited)
    : viewType(type), view(edited ? std::move(edited) : std::make_shared<ViewDetails>()), working(view->columns) {
    availableColumns(type, offered);
    addMissingRequiredColumns(type, working);
}

const char* ViewColumnsEditor::typeText() const {
    switch (viewType) {
        case ViewType::Record: return "Full";
        case ViewType::Summary: return "Summary";
        default: return "";
    }
}

bool ViewColumnsEditor::add(std::size_t availableIndex) {
    if (availableIndex >= offered.size()) return false;
    const ColumnId column = offered[availableIndex];
    if (std::find(working.begin(), working.end(), column) != working.end()) return false;
    working.push_back(column);
    return true;
}

std::optional<std::string> ViewColumnsEditor::remove(std::size_t currentIndex) {
    // An index past the end removes nothing and, like a removal done, returns no text.
    if (currentIndex >= working.size()) return std::nullopt;
    if (auto refusal = removeColumnRefusal(viewType, working, working[currentIndex])) return refusal;
    working.erase(working.begin() + static_cast<std::ptrdiff_t>(currentIndex));
    return std::nullopt;
}

bool ViewColumnsEditor::moveItem(std::size_t index, int direction) {
    // The qualification is needed: inside the class the plain name finds this two-argument member,
    // not the shared function that takes the list.
    return trawlex::moveItem(working, index, direction);
}

std::optional<std::string> ViewColumnsEditor::confirm(const std::string& name) {
    return confirmViewEdit(*view, working, name);
}

}  // namespace trawlex
