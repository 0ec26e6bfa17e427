// The views the user has visited, to go back and forward through. Each entry
// remembers what it takes to show the view again as it was left: its type and
// name, the selected rows, the bottom visible row, and the drill-down state
// of the record book (temporary filter, visit focus).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "filters/Filter.h"
#include "views/ColumnTable.h"

namespace trawlex {

class Record;
class RecordBook;

class ViewGenerator {
public:
    // Captures the book's current view and drill-down state with the list's
    // selection and bottom visible row.
    ViewGenerator(const RecordBook& book, std::vector<int32_t> selected, int32_t lastVisible);
    virtual ~ViewGenerator() = default;

    // Captures again only the selection and the bottom visible row.
    void recordSelection(std::vector<int32_t> selected, int32_t lastVisible);

    ViewType viewType;
    std::string viewName;
    std::vector<int32_t> selectedRows;
    int32_t lastVisibleRow;
    FilterPtr temporaryFilter;
    Record* visitFocus;
};

using HistoryEntry = std::shared_ptr<ViewGenerator>;

// The bottom row of the visible page: top + rows per page - 1, at most the
// last item; -1 for an empty list.
int32_t lastVisibleRow(int32_t topItem, int32_t perPage, int32_t itemCount);

class ViewHistory {
public:
    // A newly shown view: appended to the back history; the forward history
    // is dropped.
    void add(HistoryEntry entry);
    void clear();

    // The entry on screen (null when the history is empty).
    ViewGenerator* current() const { return back.empty() ? nullptr : back.back().get(); }
    bool canGoBack() const { return back.size() > 1; }
    bool canGoForward() const { return !forward.empty(); }
    // Moves one entry between the histories and returns the new entry on
    // screen; null (and nothing moves) when there is nowhere to go.
    ViewGenerator* goBack();
    ViewGenerator* goForward();

    std::size_t backSize() const { return back.size(); }
    std::size_t forwardSize() const { return forward.size(); }

private:
    std::vector<HistoryEntry> back;     // oldest first; the last is on screen
    std::deque<HistoryEntry> forward;   // nearest first
};

}  // namespace trawlex
