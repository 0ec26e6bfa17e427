#include "listing/ViewHistory.h"

#include <algorithm>
#include <utility>

#include "book/RecordBook.h"

namespace trawlex {

ViewGenerator::ViewGenerator(const RecordBook& book, std::vector<int32_t> selected, int32_t lastVisible)
    : viewType(book.currentViewType),
      viewName(book.currentView ? book.currentView->name : std::string()),
      selectedRows(std::move(selected)),
      lastVisibleRow(lastVisible),
      temporaryFilter(book.temporaryFilter),
      visitFocus(book.visitFocus) {}

void ViewGenerator::recordSelection(std::vector<int32_t> selected, int32_t lastVisible) {
    selectedRows = std::move(selected);
    lastVisibleRow = lastVisible;
}

int32_t lastVisibleRow(int32_t topItem, int32_t perPage, int32_t itemCount) {
    if (itemCount <= 0) return -1;
    const int64_t bottom = int64_t{std::max(topItem, 0)} + std::max(perPage, 1) - 1;
    return static_cast<int32_t>(std::min<int64_t>(bottom, itemCount - 1));
}

void ViewHistory::add(HistoryEntry entry) {
    forward.clear();
    back.push_back(std::move(entry));
}

void ViewHistory::clear() {
    back.clear();
    forward.clear();
}

ViewGenerator* ViewHistory::goBack() {
    if (!canGoBack()) return nullptr;
    forward.push_front(std::move(back.back()));
    back.pop_back();
    return current();
}

ViewGenerator* ViewHistory::goForward() {
    if (!canGoForward()) return nullptr;
    back.push_back(std::move(forward.front()));
    forward.pop_front();
    return current();
}

}  // namespace trawlex
