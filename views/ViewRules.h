// The rules for making, editing and deleting view definitions, shared by the
// desktop dialogs and the batch program: required columns, what confirming an
// edit does to the sort order, the order names are listed in, and the
// refusals with their texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "views/ColumnTable.h"
#include "views/ViewDetails.h"

namespace trawlex {

inline constexpr const char* OnlyOneTotalSummaryText = "There is only one Total Summary view";
inline constexpr const char* TotalSummaryUndeletableText = "The Total Summary view cannot be deleted";
inline constexpr const char* LastNamedViewText =
    "The last named view cannot be deleted.\nThere must always be at least one named view";
inline constexpr const char* LastFieldText = "There must be at least one field in the view";
inline constexpr const char* ViewNameMissingText = "You must provide a name for the view";
// "The Hits field is required in this type of view".
std::string requiredFieldText(ColumnId column);

bool isRequiredColumn(ViewType type, ColumnId column);
bool isAvailableColumn(ViewType type, ColumnId column);
// Appends, in the order of the required list, every required column of the
// type that `columns` lacks.
void addMissingRequiredColumns(ViewType type, std::vector<ColumnId>& columns);

// Why a new view of the type may not be made; nothing when it may.
std::optional<std::string> newViewRefusal(ViewType type);
// Why a view may not be deleted from a list of `count` views of the type.
std::optional<std::string> deleteViewRefusal(ViewType type, std::size_t count);
// Why the column may not be removed from `columns`; nothing when it may.
std::optional<std::string> removeColumnRefusal(ViewType type, const std::vector<ColumnId>& columns, ColumnId column);

// Confirms an edit: the columns replace the view's, every column the sort
// order lacks is appended to it in column order (columns taken out stay in
// the sort order), and the name is set. Refused, changing nothing, when the
// name is empty.
std::optional<std::string> confirmViewEdit(ViewDetails& view, const std::vector<ColumnId>& columns,
                                           const std::string& name);
// A summary view made new sorts by hit count first.
void putHitsFirst(ViewDetails& view);
// A new view of the type as the user confirms it: the required columns
// added to the chosen ones, the sort order completed, Hits first for a
// summary view.
std::optional<std::string> makeNewView(ViewType type, std::vector<ColumnId> columns, const std::string& name,
                                       ViewPtr& made);

// Why a copy of a view may not be kept as one's own under `name` beside the
// database's own views of the type: the total summary is only one, a name
// must be given and be new among them (a view chosen by name would hide it).
std::optional<std::string> keepViewRefusal(ViewType type, const std::vector<ViewPtr>& own, const std::string& name);

// Sorted by name without regard to case; views of equal names keep their order.
void sortViewsByName(std::vector<ViewPtr>& views);

// Swaps the item at `index` with its neighbour above (-1) or below (+1);
// false, changing nothing, at the ends or for an index outside the list.
template <typename T>
bool moveItem(std::vector<T>& items, std::size_t index, int direction) {
    if (index >= items.size()) return false;
    if (direction < 0 && index == 0) return false;
    if (direction > 0 && index + 1 >= items.size()) return false;
    const std::size_t other = direction < 0 ? index - 1 : index + 1;
    std::swap(items[index], items[other]);
    return true;
}

// Enabling of Move Up and Move Down for a selection (-1 for none) in a list
// of `count` items.
inline bool canMoveUp(int selected) { return selected > 0; }
inline bool canMoveDown(int selected, std::size_t count) {
    return selected >= 0 && static_cast<std::size_t>(selected) + 1 < count;
}

// Details: on a record view one data row, on summary and visit views any
// number from the first data row on; never on the total summary.
bool detailsEnabled(ViewType type, std::size_t selected, bool firstSelectedIsData);
// Visit Details: exactly one data row of a record view.
bool visitDetailsEnabled(ViewType type, std::size_t selected, bool firstSelectedIsData);
inline constexpr const char* OneRecordOnlyText = "Can only view details for one record";

}  // namespace trawlex
