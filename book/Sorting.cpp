// The two orders of the record book: hits in time order, and the rows of the
// view on screen in the order its sort keys give.
#include <algorithm>
#include <cstddef>

#include "book/RecordBook.h"

namespace trawlex {

namespace {

// Sorts a list that is usually in order already, or nearly so: hits arrive in
// time order, with hits of the same second in any file order. An insertion
// pass fixes such local disorder in about one pass; when it meets more
// disorder than that it leaves the rest to std::sort.
template <class T, class Less>
void sortMostlyOrdered(std::vector<T>& list, Less less) {
    const std::size_t n = list.size();
    std::size_t budget = 2 * n + 64;  // element moves the insertion pass may make
    for (std::size_t i = 1; i < n; ++i) {
        if (!less(list[i], list[i - 1])) continue;
        T moving = std::move(list[i]);
        std::size_t j = i;
        do {
            list[j] = std::move(list[j - 1]);
            --j;
        } while (j > 0 && less(moving, list[j - 1]) && --budget > 0);
        list[j] = std::move(moving);
        if (budget == 0) {
            std::sort(list.begin(), list.end(), less);
            return;
        }
    }
}

const ViewDetails* comparatorView() {
    return currentBook ? currentBook->currentView.get() : nullptr;
}

}  // namespace

bool recordLess(const Record& a, const Record& b) {
    if (a.dateTime.date != b.dateTime.date) return a.dateTime.date.value < b.dateTime.date.value;
    if (a.dateTime.time != b.dateTime.time) return a.dateTime.time.value < b.dateTime.time.value;
    if (a.fileId == b.fileId) return false;
    // std::string compares as unsigned bytes, a prefix first: case matters.
    return a.fileName() < b.fileName();
}

void RecordBook::sortRecords() {
    sortMostlyOrdered(records, [](const RecordPtr& a, const RecordPtr& b) { return recordLess(*a, *b); });
}

bool rowLess(const ViewRecord& a, const ViewRecord& b) {
    const ViewDetails* view = comparatorView();
    if (!view) return false;
    for (ColumnId key : view->sortOrder) {
        const int c = a.compareColumn(key, b);
        if (c != 0) return view->reverse ? c > 0 : c < 0;
    }
    return false;
}

bool groupLess(const ViewRecord& a, const ViewRecord& b) {
    const ViewDetails* view = comparatorView();
    return view && a.compareGroup(view->columns, b) < 0;
}

void RecordBook::sortRows() {
    sortMostlyOrdered(rows, [](const RowPtr& a, const RowPtr& b) { return rowLess(*a, *b); });
}

void RecordBook::columnClicked(ColumnId column) {
    if (!currentView) return;
    std::vector<ColumnId>& keys = currentView->sortOrder;
    if (!keys.empty() && keys.front() == column) {
        currentView->reverse = !currentView->reverse;
    } else {
        currentView->reverse = false;
        auto at = std::find(keys.begin(), keys.end(), column);
        if (at != keys.end()) std::rotate(keys.begin(), at, at + 1);
    }
    sortRows();
}

void RecordBook::matchSortOrderToColumns() {
    if (!currentView) return;
    std::vector<ColumnId>& keys = currentView->sortOrder;
    const std::vector<ColumnId>& columns = currentView->columns;
    for (ColumnId column : columns) {
        if (std::find(keys.begin(), keys.end(), column) == keys.end()) keys.push_back(column);
    }
    std::erase_if(keys, [&columns](ColumnId key) {
        return std::find(columns.begin(), columns.end(), key) == columns.end();
    });
}

}  // namespace trawlex
