// View-definition rules shared by the view dialogs and the batch program.
#include "views/ViewRules.h"

#include <algorithm>
#include <memory>

#include "core/TextHelpers.h"

namespace trawlex {

namespace {

bool contains(const std::vector<ColumnId>& list, ColumnId column) {
    return std::find(list.begin(), list.end(), column) != list.end();
}

// Returns a fresh list, so callers can loop over it while appending to a list of their own.
std::vector<ColumnId> requiredOf(ViewType type) {
    std::vector<ColumnId> required;
    requiredColumns(type, required);
    return required;
}

}  // namespace

std::string requiredFieldText(ColumnId column) {
    return "The " + columnInfo(column).heading + " field is required in this type of view";
}

bool isRequiredColumn(ViewType type, ColumnId column) { return contains(requiredOf(type), column); }

bool isAvailableColumn(ViewType type, ColumnId column) {
    std::vector<ColumnId> available;
    availableColumns(type, available);
    return contains(available, column);
}

void addMissingRequiredColumns(ViewType type, std::vector<ColumnId>& columns) {
    for (ColumnId column : requiredOf(type)) {
        if (!contains(columns, column)) columns.push_back(column);
    }
}

std::optional<std::string> newViewRefusal(ViewType type) {
    if (type == ViewType::TotalSummary) return std::string(OnlyOneTotalSummaryText);
    return std::nullopt;
}

// The total summary gets its own text whatever the count. For other types a count of 0 is refused
// like 1, so deletion needs at least two views.
std::optional<std::string> deleteViewRefusal(ViewType type, std::size_t count) {
    if (type == ViewType::TotalSummary) return std::string(TotalSummaryUndeletableText);
    if (count <= 1) return std::string(LastNamedViewText);
    return std::nullopt;
}

// The one-column check comes first: a summary view always holds two
// required columns, so it can only apply to a record view.
std::optional<std::string> removeColumnRefusal(ViewType type, const std::vector<ColumnId>& columns,
                                               ColumnId column) {
    if (columns.size() == 1) return std::string(LastFieldText);
    if (isRequiredColumn(type, column)) return requiredFieldText(column);
    return std::nullopt;
}

std::optional<std::string> confirmViewEdit(ViewDetails& view, const std::vector<ColumnId>& columns,
                                           const std::string& name) {
    // Has to stay ahead of the assignments below, so that a refused edit leaves the view as it
    // was.
    if (name.empty()) return std::string(ViewNameMissingText);
    view.columns = columns;
    // With columns File, Code and a sort order of Code, Bytes, the sort order becomes Code, Bytes,
    // File. A new view starts with an empty sort order and so gets its columns in their own order.
    // The growing list is searched each time, so a column listed twice is added once.
    for (ColumnId column : view.columns) {
        if (!contains(view.sortOrder, column)) view.sortOrder.push_back(column);
    }
    view.name = name;
    return std::nullopt;
}

void putHitsFirst(ViewDetails& view) {
    auto hits = std::find(view.sortOrder.begin(), view.sortOrder.end(), ColumnId::Hits);
    if (hits == view.sortOrder.end()) return;
    // Rotating, unlike swapping with the front, keeps the other columns in order: File, Code,
    // Hits, Bytes becomes Hits, File, Code, Bytes. The end check above makes hits + 1 a valid
    // position.
    std::rotate(view.sortOrder.begin(), hits, hits + 1);
}

// Sets `made` only on success; after a refusal it still holds what the caller had in it. The
// columns come by value, so the required ones added here don't reach the caller's list.
std::optional<std::string> makeNewView(ViewType type, std::vector<ColumnId> columns, const std::string& name,
                                       ViewPtr& made) {
    if (auto refusal = newViewRefusal(type)) return refusal;
    auto view = std::make_shared<ViewDetails>();
    // Must come before confirmViewEdit, which copies the columns into the sort order; putHitsFirst
    // can then find a Hits column that was only added here.
    addMissingRequiredColumns(type, columns);
    if (auto refusal = confirmViewEdit(*view, columns, name)) return refusal;
    if (type == ViewType::Summary) putHitsFirst(*view);
    made = std::move(view);
    return std::nullopt;
}

std::optional<std::string> keepViewRefusal(ViewType type, const std::vector<ViewPtr>& own, const std::string& name) {
    if (auto refusal = newViewRefusal(type)) return refusal;
    if (name.empty()) return std::string(ViewNameMissingText);
    for (const ViewPtr& view : own) {
        // Null entries are skipped, so they never clash with a name.
        if (view && view->name == name) return "The name " + name + " has already been used";
    }
    return std::nullopt;
}

void sortViewsByName(std::vector<ViewPtr>& views) {
    std::stable_sort(views.begin(), views.end(), [](const ViewPtr& a, const ViewPtr& b) {
        // A null entry compares as an empty name instead of being dereferenced.
        return compareNoCase(a ? a->name : std::string(), b ? b->name : std::string()) < 0;
    });
}

bool detailsEnabled(ViewType type, std::size_t selected, bool firstSelectedIsData) {
    // Only the first selected row is known to be data or not; the rest of the selection counts by
    // its size alone.
    if (selected == 0 || !firstSelectedIsData) return false;
    switch (type) {
        case ViewType::Record: return selected == 1;
        case ViewType::Summary:
        case ViewType::Visits: return true;
        case ViewType::TotalSummary: return false;
    }
    return false;
}

bool visitDetailsEnabled(ViewType type, std::size_t selected, bool firstSelectedIsData) {
    return type == ViewType::Record && selected == 1 && firstSelectedIsData;
}

}  // namespace trawlex
