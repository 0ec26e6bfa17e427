/*
 * Answers a virtual list's questions about its items from the book's rows, without copying any
 * row. A rebuild, or a change in which rows are shown, runs one pass that works out the totals and
 * the largest percentages; cell texts and bar lengths are then looked up on demand. List items are
 * mapped to book rows through bookRow, which follows the picked indices while the list is
 * narrowed. If the book's row count no longer matches the one recorded at the last rebuild, row
 * cells come back empty until the next one.
 */
#include "listing/ListRows.h"

#include <algorithm>
#include <cmath>

#include "book/RecordBook.h"
#include "views/TotalsRow.h"

namespace trawlex {

namespace {

bool isPercent(ColumnId c) { return c == ColumnId::HitsPercent || c == ColumnId::BytesPercent; }

const std::string& noText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// 100 rows give a step of 5. Fewer than 20 would give 0, by which sumTotals could not divide, so 1
// is used.
std::size_t progressStep(std::size_t rowCount) {
    const std::size_t step = rowCount / 20;
    return step == 0 ? 1 : step;
}

void ListRows::rebuild(const RecordBook& source, const std::function<void(std::size_t)>& onStep) {
    book = &source;
    shownColumns = source.currentView ? source.currentView->columns : std::vector<ColumnId>{};
    rows = allRows = source.rows.size();
    totals = hasTotalsRow(source.currentViewType);
    isNarrowed = false;
    picked.clear();
    // Comes last because the pass reads the book, columns, row count, totals flag and narrowing
    // set above.
    sumTotals(onStep);
}

void ListRows::reordered(const RecordBook& source) {
    // The pointer comparison must stay ahead of stale(), which dereferences `book`. The largest
    // shares, like the totals, do not depend on row order and can be kept too.
    const bool sameRows = book == &source && !isNarrowed && !stale() && source.currentView &&
                          source.currentView->columns == shownColumns && totals == hasTotalsRow(source.currentViewType);
    if (!sameRows) rebuild(source);
}

// One pass over the shown rows: the totals are summed while the dots grow.
void ListRows::sumTotals(const std::function<void(std::size_t)>& onStep) {
    TotalsAccumulator sums(shownColumns);
    std::vector<std::size_t> percentColumns;
    for (std::size_t c = 0; c < shownColumns.size(); ++c) {
        if (isPercent(shownColumns[c])) percentColumns.push_back(c);
    }
    largestShare.assign(shownColumns.size(), 0.0);
    const std::size_t step = progressStep(rows);
    for (std::size_t k = 0; k < rows; ++k) {
        if (onStep && k % step == 0) onStep(k);
        const ViewRecord& row = *book->rows[bookRow(k)];
        if (totals) sums.add(row);
        for (std::size_t c : percentColumns) largestShare[c] = std::max(largestShare[c], row.columnValue(shownColumns[c]));
    }
    // Without a totals row there is still one empty text per column.
    totalTexts = totals ? sums.texts() : std::vector<std::string>(shownColumns.size());
}

void ListRows::showOnly(std::vector<std::size_t> bookRows) {
    if (book == nullptr || stale()) return;
    // Indices past the end are dropped, since sumTotals and cell use them to index the book's rows
    // directly. Duplicates are kept and count twice in the totals.
    std::erase_if(bookRows, [&](std::size_t k) { return k >= allRows; });
    picked = std::move(bookRows);
    isNarrowed = true;
    rows = picked.size();
    sumTotals({});
}

void ListRows::showAll() {
    if (!isNarrowed) return;
    isNarrowed = false;
    picked.clear();
    rows = allRows;
    // The row count is restored even when stale, but the pass is skipped, because the book may now
    // hold fewer rows than `allRows`.
    if (book != nullptr && !stale()) sumTotals({});
}

// Callers must know that `book` is not null. Only the counts are compared, so a new sort order
// does not make the list stale.
bool ListRows::stale() const { return book->rows.size() != allRows; }

void ListRows::clear() {
    book = nullptr;
    shownColumns.clear();
    rows = allRows = 0;
    totals = false;
    isNarrowed = false;
    picked.clear();
    totalTexts.clear();
    largestShare.clear();
}

// With 10 rows and totals there are 12 items: rows 0 to 9, the empty item 10 and the totals at 11.
std::size_t ListRows::itemCount() const { return totals ? rows + 2 : rows; }

const std::string& ListRows::cell(std::size_t item, std::size_t column) const {
    if (book == nullptr || column >= shownColumns.size()) return noText();
    if (item < rows) {
        // A command may change the book's rows before the list is refilled.
        if (stale()) return noText();
        return book->rows[bookRow(item)]->columnText(shownColumns[column]);
    }
    if (totals && item == rows + 1) return totalTexts[column];
    return noText();
}

std::optional<double> ListRows::barLength(std::size_t item, std::size_t column) const {
    if (book == nullptr || column >= shownColumns.size() || !isRow(item) || stale()) return std::nullopt;
    const ColumnId c = shownColumns[column];
    if (!isPercent(c)) return std::nullopt;
    const double largest = largestShare[column];
    // When no share is above zero the cell still has a bar, of length 0, and the division is
    // avoided.
    if (!(largest > 0)) return 0.0;
    // With a largest share of 40, a row with 10 gets 0.25.
    return std::clamp(book->rows[bookRow(item)]->columnValue(c) / largest, 0.0, 1.0);
}

int barStep(double length, int steps) {
    if (steps <= 0 || !(length > 0)) return 0;  // NaN too
    if (length >= 1) return steps;
    const int step = static_cast<int>(std::lround(length * steps));
    // A length of 0.01 with 20 steps rounds to 0 and is raised to 1.
    return std::clamp(step, 1, steps);
}

bool columnRightAligned(ColumnId c) {
    if (c == ColumnId::Code && showTextCodes) return false;
    return columnInfo(c).rightAligned;
}

}  // namespace trawlex
