// The two orders of the record book: hits in time order, and the rows of the
// view on screen in the order its sort keys give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "book/FileNameRanks.h"
#include "book/KeyedRowSort.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"

namespace trawlex {

namespace {

// Sorts a range that is usually in order already, or nearly so: hits arrive in
// time order, with hits of one second in any file order and now and then a
// damaged line whose time belongs far away. An element that belongs among the
// last few kept ones is inserted there; one that belongs further back is set
// aside. The few set aside are sorted on their own and merged back, so the
// whole costs about one pass. A range in no order at all sets aside all the
// rest once too many have been, which makes it a merge sort.
//
// The sort is stable: elements the order holds equal keep the order they came
// in. An element is set aside only when it goes before one that is kept more
// than a window back, so every kept element equal to it came before it; the
// merge therefore puts kept elements first among equals.
template <class Iter, class Less>
void sortMostlyOrdered(Iter first, Iter last, Less less) {
    using T = typename std::iterator_traits<Iter>::value_type;
    constexpr std::ptrdiff_t Window = 16;
    const std::ptrdiff_t n = last - first;
    std::vector<T> strays;
    Iter kept = first;  // [first, kept) is sorted
    for (Iter in = first; in != last; ++in) {
        if (static_cast<std::ptrdiff_t>(strays.size()) > n / 8 + Window) {
            // Too much disorder: the rest, in the order it came, is sorted
            // with the strays.
            for (; in != last; ++in) strays.push_back(std::move(*in));
            break;
        }
        T moving = std::move(*in);
        Iter at = kept;
        const Iter floor = kept - std::min(Window, kept - first);
        while (at != floor && less(moving, *(at - 1))) --at;
        if (at == floor && at != first && less(moving, *(at - 1))) {
            strays.push_back(std::move(moving));
            continue;
        }
        std::move_backward(at, kept, kept + 1);
        *at = std::move(moving);
        ++kept;
    }
    std::stable_sort(strays.begin(), strays.end(), less);
    // Merge from the back: the write position never overtakes the kept part.
    // Of equal elements the stray, which came later, goes behind.
    Iter out = last;
    auto stray = strays.end();
    while (stray != strays.begin()) {
        if (kept != first && less(*(stray - 1), *(kept - 1))) {
            *--out = std::move(*--kept);
        } else {
            *--out = std::move(*--stray);
        }
    }
}

// Hits go first by date, so they are dealt into one bucket per date (a
// counting sort keeps each bucket in log order), and each bucket is sorted on
// its own. A line with an unreadable or odd date then lands in its own bucket
// instead of spoiling the near order of all the others.
template <class Iter>
void dealByDate(Iter first, Iter last) {
    std::vector<uint32_t> starts(std::size_t{1} << 16 | 1, 0);
    for (Iter r = first; r != last; ++r) ++starts[std::size_t{(*r)->dateTime.date.value} + 1];
    for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    std::vector<RecordPtr> dealt(static_cast<std::size_t>(last - first));
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (Iter r = first; r != last; ++r) dealt[next[(*r)->dateTime.date.value]++] = std::move(*r);
    std::move(dealt.begin(), dealt.end(), first);
}

template <class Iter, class Less>
void sortByDate(Iter first, Iter last, Less less) {
    const auto byDate = [](const RecordPtr& a, const RecordPtr& b) {
        return a->dateTime.date.value < b->dateTime.date.value;
    };
    // A log whose days come in order, as nearly every log's do, is dealt
    // already: dealing it would only move a million pointers to where they are.
    if (!std::is_sorted(first, last, byDate)) dealByDate(first, last);
    for (Iter day = first; day != last;) {
        const Iter next = std::upper_bound(day, last, *day, byDate);
        if (next - day > 1) sortMostlyOrdered(day, next, less);
        day = next;
    }
}

// Where sorting must begin so that the result is the whole sort's. Records
// in order at the front whose dates lie below every date after them are
// alone in their date buckets, which the sort leaves as they are; the rest
// (after an append: the last day held and the hits read) are sorted.
template <class Iter, class Less>
Iter firstToSort(Iter first, Iter last, std::size_t knownInOrder, Less less) {
    const auto checked = static_cast<std::ptrdiff_t>(std::min<std::size_t>(knownInOrder, last - first));
    const Iter disorder = std::is_sorted_until(first + std::max<std::ptrdiff_t>(checked - 1, 0), last, less);
    if (disorder == last) return last;
    uint16_t lowest = (*disorder)->dateTime.date.value;
    for (Iter r = disorder; r != last; ++r) lowest = std::min(lowest, (*r)->dateTime.date.value);
    return std::partition_point(first, disorder, [lowest](const RecordPtr& r) { return r->dateTime.date.value < lowest; });
}

// recordLess, with the file names compared by rank.
class RankedRecordLess {
public:
    explicit RankedRecordLess(const FileNameRanks& ranks) : ranks(&ranks) {}
    bool operator()(const RecordPtr& pa, const RecordPtr& pb) const {
        const Record& a = *pa;
        const Record& b = *pb;
        if (a.dateTime.date != b.dateTime.date) return a.dateTime.date.value < b.dateTime.date.value;
        if (a.dateTime.time != b.dateTime.time) return a.dateTime.time.value < b.dateTime.time.value;
        if (a.fileId == b.fileId) return false;
        return ranks->of(a.fileId) < ranks->of(b.fileId);
    }

private:
    const FileNameRanks* ranks;
};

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

void sortRecordsFrom(std::vector<RecordPtr>& records, std::size_t from) {
    const auto less = [](const RecordPtr& a, const RecordPtr& b) { return recordLess(*a, *b); };
    sortByDate(records.begin() + static_cast<std::ptrdiff_t>(from), records.end(), less);
}

void RecordBook::sortRecords(std::size_t knownInOrder) {
    const auto sortWith = [this, knownInOrder](auto less) {
        const auto from = firstToSort(records.begin(), records.end(), knownInOrder, less);
        if (from != records.end()) sortByDate(from, records.end(), less);
    };
    if (FileNameRanks::pay(fileNames, records.size())) {
        const FileNameRanks ranks(fileNames);
        sortWith(RankedRecordLess(ranks));
    } else {
        sortWith([](const RecordPtr& a, const RecordPtr& b) { return recordLess(*a, *b); });
    }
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

namespace {

// True when the view sorts by every column it shows: rows the sort leaves
// equal then show alike in every column, so which of them comes first cannot
// show. Not so in the total summary, whose kilobyte columns compare equal
// when less than one apart.
bool equalRowsLookAlike(const RecordBook& book) {
    const ViewDetails* view = comparatorView();
    if (!view || book.currentViewType == ViewType::TotalSummary) return false;
    return std::all_of(view->columns.begin(), view->columns.end(), [view](ColumnId c) {
        return std::find(view->sortOrder.begin(), view->sortOrder.end(), c) != view->sortOrder.end();
    });
}

// True when samples of the rows are almost all in order, both with their
// next row and with the row a 1024th of the rows further on, as the rows of
// a view just built from the records in date order are: one pass of
// sortMostlyOrdered then beats numbering every row (half the time for six
// million rows). Rows in the order of another key fail it: those equal on
// that key may still stand in order next to each other (in date order, say,
// when the other key is Bytes), but not across the whole list.
template <class Less>
bool nearlyInOrder(const std::vector<RowPtr>& rows, Less less) {
    constexpr std::size_t Samples = 1024;
    const std::size_t step = std::max<std::size_t>(1, (rows.size() - 1) / Samples);
    std::size_t seen = 0;
    std::size_t descents = 0;
    for (std::size_t i = 0; i + step < rows.size(); i += step, ++seen) {
        descents += less(rows[i + 1], rows[i]);
        descents += less(rows[i + step], rows[i]);
    }
    return descents * 64 <= seen;
}

}  // namespace

void RecordBook::sortRows() {
    const auto less = [](const RowPtr& a, const RowPtr& b) { return rowLess(*a, *b); };
    if (rowsRead < rows.size() && equalRowsLookAlike(*this)) {
        // The first rows as the whole sort puts them; the rest in no order.
        std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rowsRead), rows.end(), less);
        return;
    }
    const ViewDetails* view = comparatorView();
    if (view && rows.size() >= KeyedSortLeastRows && currentViewType != ViewType::TotalSummary &&
        !nearlyInOrder(rows, less)) {
        sortRowsByKeys(rows, *view);
        return;
    }
    sortMostlyOrdered(rows.begin(), rows.end(), less);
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
