#include "book/KeyedRowSort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "core/ParallelSort.h"
#include "core/UsableCores.h"
#include "ingest/Referrer.h"
#include "views/DerivedColumns.h"
#include "views/RecordTexts.h"

namespace trawlex {

namespace {

// How a column's rows order by a number taken from each: by the number
// itself, by the number reversed (counts and bytes, largest first), or by
// the rank of the number among the distinct ones, found with the column's
// comparison (texts held by id or pool pointer, status codes, visitor
// columns). Columns whose comparison no number follows (kilobytes, which
// compare equal less than one apart, shares, times served) are compared row
// by row.
enum class Order { Ascending, Descending, Ranked, RowByRow };

struct KeyColumn {
    Order order = Order::RowByRow;
    // From the row's record where the column is the record's, so that
    // numbering reads only the record (the row is not reached at all).
    uint64_t (*number)(const ViewRecord& row, const Record& record) = nullptr;
    const DerivedColumn* derived = nullptr;  // its key is the number
    bool threadSafe = true;                  // the number may be taken on several threads
};

uint64_t pointerNumber(const PooledText& text) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(text.key()));
}

KeyColumn keyColumn(ColumnId c) {
    using O = Order;
    if (const DerivedColumn* derived = derivedColumn(c)) {
        // Visitor columns look their keys up in the visitor cache: one thread.
        return KeyColumn{derived->compare ? O::Ranked : O::Ascending, nullptr, derived, !isVisitorColumn(c)};
    }
    switch (c) {
    case ColumnId::Date:
        return {O::Ascending, [](const ViewRecord&, const Record& r) {
                    const DateTime t = r.dateTime;
                    return uint64_t{t.date.value} << 32 | t.time.value;
                }};
    case ColumnId::IpAddress:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return pointerNumber(r.ipAddress); }};
    case ColumnId::File:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{r.fileId}; }};
    case ColumnId::Referrer:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return pointerNumber(r.referrer); }};
    case ColumnId::Code:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{static_cast<unsigned>(r.code)}; }};
    case ColumnId::Bytes:
        return {O::Descending, [](const ViewRecord& row, const Record&) { return row.bytes(); }};
    case ColumnId::ReferrerDomain:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{r.domainIdAt(domainLevel)}; }};
    case ColumnId::RequestType:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return pointerNumber(r.requestType); }};
    case ColumnId::UserAgent:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{r.userAgentId}; }};
    case ColumnId::Hits:
        return {O::Descending, [](const ViewRecord& row, const Record&) { return uint64_t{row.hits()}; }};
    case ColumnId::Order:
        return {O::Ascending, [](const ViewRecord& row, const Record&) { return uint64_t{row.order()}; }};
    case ColumnId::MonthlyAvHits:
        return {O::Descending, [](const ViewRecord& row, const Record&) { return uint64_t{row.monthlyAverageHits()}; }};
    case ColumnId::DailyAvHits:
        return {O::Descending, [](const ViewRecord& row, const Record&) { return uint64_t{row.dailyAverageHits()}; }};
    case ColumnId::SearchString:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{r.searchStringId}; }};
    case ColumnId::EntryPage:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{r.entry().fileId}; }};
    case ColumnId::EntryReferrer:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return pointerNumber(r.entry().referrer); }};
    case ColumnId::EntryReferrerDomain:
        return {O::Ranked,
                [](const ViewRecord&, const Record& r) { return uint64_t{r.entry().domainIdAt(domainLevel)}; }};
    case ColumnId::EntryRequestType:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return pointerNumber(r.entry().requestType); }};
    case ColumnId::EntrySearchString:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return uint64_t{r.entry().searchStringId}; }};
    case ColumnId::ExitPage:
        return {O::Ranked, [](const ViewRecord&, const Record& r) {
                    const Record* exit = visitHead(r).visitExit;
                    return exit ? uint64_t{exit->fileId} : std::numeric_limits<uint64_t>::max();
                }};
    case ColumnId::Visits:
        return {O::Descending, [](const ViewRecord& row, const Record&) { return uint64_t{row.visits()}; }};
    case ColumnId::Visitors:
        return {O::Descending, [](const ViewRecord& row, const Record&) { return uint64_t{row.visitors()}; }};
    case ColumnId::VirtualHost:
        return {O::Ranked, [](const ViewRecord&, const Record& r) { return pointerNumber(r.virtualHost); }};
    default:
        return {};
    }
}

uint64_t numberOf(const KeyColumn& column, const ViewRecord& row, const Record& record) {
    return column.derived ? column.derived->key(record) : column.number(row, record);
}

// A row in the sort: its number on the key being sorted by, and its place
// in the order the rows came in, which breaks every tie.
struct Item {
    uint64_t key;
    uint32_t row;
};

struct ItemLess {
    bool operator()(const Item& a, const Item& b) const { return a.key != b.key ? a.key < b.key : a.row < b.row; }
};
constexpr ItemLess itemLess;

// A stretch of items, equal on every key sorted by so far.
struct Run {
    std::size_t begin;
    std::size_t end;
};

// The distinct numbers of a ranked column, each with a row that has it.
class Distinct {
public:
    explicit Distinct(std::size_t expected) {
        std::size_t size = 1024;
        while (size < expected * 2) size *= 2;
        slots.assign(size, Free);
    }
    // The index of the number among the distinct ones, adding it with the row.
    uint32_t index(uint64_t number, uint32_t row) {
        if ((numbers.size() + 1) * 2 > slots.size()) grow();
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = slotOf(number, mask);; at = (at + 1) & mask) {
            if (slots[at] == Free) {
                slots[at] = static_cast<uint32_t>(numbers.size());
                numbers.push_back(number);
                rows.push_back(row);
                return slots[at];
            }
            if (numbers[slots[at]] == number) return slots[at];
        }
    }
    std::vector<uint64_t> numbers;
    std::vector<uint32_t> rows;

private:
    static constexpr uint32_t Free = std::numeric_limits<uint32_t>::max();
    static std::size_t slotOf(uint64_t number, std::size_t mask) {
        uint64_t h = number * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 31)) & mask;
    }
    void grow() {
        slots.assign(slots.size() * 2, Free);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            std::size_t at = slotOf(numbers[i], mask);
            while (slots[at] != Free) at = (at + 1) & mask;
            slots[at] = static_cast<uint32_t>(i);
        }
    }
    std::vector<uint32_t> slots;
};

class KeyedSort {
public:
    KeyedSort(std::vector<RowPtr>& rows, const ViewDetails& view)
        : rows(rows), view(view), threads(std::min(usableCores(), 8u)) {}

    void run() {
        const std::size_t n = rows.size();
        items.resize(n);
        forEachSlice(n, threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) items[i] = Item{0, static_cast<uint32_t>(i)};
        });
        // Each row's record, found once: every numbering after reads it
        // straight from here.
        records.resize(n);
        forEachSlice(n, threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) records[i] = &rows[i]->record();
        });
        std::vector<Run> runs{{0, n}};
        const std::size_t keys = view.sortOrder.size();
        std::size_t level = 0;
        std::size_t numbered = keys;  // the key byRow holds the numbers of
        while (level < keys && !runs.empty()) {
            const KeyColumn column = keyColumn(view.sortOrder[level]);
            if (column.order == Order::RowByRow) {
                sortRowByRow(runs, level);
                break;
            }
            // As many keys as their numbers' spans fit in 64 bits go into one
            // number, so that one sort orders by all of them.
            clearKeys(runs);
            unsigned used = 0;
            for (; level < keys; ++level) {
                const KeyColumn next = keyColumn(view.sortOrder[level]);
                if (next.order == Order::RowByRow) break;
                // A key left over from the round before is numbered already.
                if (level != numbered) number(runs, next, view.sortOrder[level]);
                numbered = level;
                const Span span = spanOf(runs, next);
                if (used > 0 && used + span.bits > 64) break;  // numbered again in the next round
                append(runs, next, span);
                used += span.bits;
            }
            sortRuns(runs);
            runs = equalRuns(runs);
        }
        std::vector<RowPtr> sorted(n);
        forEachSlice(n, threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) sorted[i] = std::move(rows[items[i].row]);
        });
        rows.swap(sorted);
    }

private:
    // The least of the numbers (as sorted: reversed where the order says)
    // and how many bits their differences from it take.
    struct Span {
        uint64_t least = 0;
        unsigned bits = 0;
    };

    // Largest first is the numbers' order reversed; so is a reversed view's.
    bool flips(const KeyColumn& column) const { return (column.order == Order::Descending) != view.reverse; }
    uint64_t sortedNumber(const KeyColumn& column, uint32_t row) const {
        return flips(column) ? ~byRow[row] : byRow[row];
    }

    // Calls work(run) for every run, spread over the threads by their sizes.
    template <class Work>
    void eachRun(const std::vector<Run>& runs, bool together, Work work) {
        if (!together || runs.size() < 2) {
            for (const Run& r : runs) work(r);
            return;
        }
        // Each thread takes the runs that end in its share of the items.
        std::vector<std::size_t> ends;
        std::size_t total = 0;
        for (const Run& r : runs) ends.push_back(total += r.end - r.begin);
        const unsigned shares = threads;
        forEachSlice(shares, shares, [&](std::size_t from, std::size_t to) {
            const auto firstOf = [&](std::size_t share) {
                return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), total * share / shares) -
                                                ends.begin());
            };
            for (std::size_t at = firstOf(from); at < firstOf(to); ++at) work(runs[at]);
        });
    }

    void clearKeys(const std::vector<Run>& runs) {
        eachRun(runs, true, [&](const Run& r) {
            for (std::size_t i = r.begin; i < r.end; ++i) items[i].key = 0;
        });
    }

    // Sets byRow for every row in the runs to its number on the column. When
    // the runs hold most rows, the numbers are taken in the rows' own order,
    // which reads the rows and their records about where they lie in memory;
    // reaching the rows in the items' order would miss the cache three times
    // a row.
    void number(const std::vector<Run>& runs, const KeyColumn& column, ColumnId c) {
        byRow.resize(rows.size());
        std::size_t covered = 0;
        for (const Run& r : runs) covered += r.end - r.begin;
        whole = covered > rows.size() / 8;
        if (whole) {
            const auto take = [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i) byRow[i] = numberOf(column, *rows[i], *records[i]);
            };
            if (column.threadSafe) {
                forEachSlice(rows.size(), threads, take);
            } else {
                take(0, rows.size());
            }
        } else {
            eachRun(runs, column.threadSafe, [&](const Run& r) {
                for (std::size_t i = r.begin; i < r.end; ++i) {
                    const uint32_t row = items[i].row;
                    byRow[row] = numberOf(column, *rows[row], *records[row]);
                }
            });
        }
        if (column.order == Order::Ranked) rank(runs, c, column.threadSafe);
    }

    // Calls see(row) for every row numbered: all of them in row order, or
    // those of the runs.
    template <class See>
    void eachNumbered(const std::vector<Run>& runs, See see) const {
        if (whole) {
            for (std::size_t row = 0; row < rows.size(); ++row) see(static_cast<uint32_t>(row));
            return;
        }
        for (const Run& r : runs) {
            for (std::size_t i = r.begin; i < r.end; ++i) see(items[i].row);
        }
    }

    Span spanOf(const std::vector<Run>& runs, const KeyColumn& column) const {
        uint64_t least = std::numeric_limits<uint64_t>::max();
        uint64_t most = 0;
        eachNumbered(runs, [&](uint32_t row) {
            const uint64_t v = sortedNumber(column, row);
            least = std::min(least, v);
            most = std::max(most, v);
        });
        return Span{least, static_cast<unsigned>(std::bit_width(most - least))};
    }

    // Puts the column's numbers below the keys' numbers so far.
    void append(const std::vector<Run>& runs, const KeyColumn& column, const Span& span) {
        if (span.bits == 0) return;  // one number for all: it orders nothing
        eachRun(runs, true, [&](const Run& r) {
            for (std::size_t i = r.begin; i < r.end; ++i) {
                const uint64_t v = sortedNumber(column, items[i].row) - span.least;
                items[i].key = span.bits == 64 ? v : items[i].key << span.bits | v;
            }
        });
    }

    // Replaces each number in byRow by the rank of its rows among the
    // distinct ones, rows comparing equal sharing a rank.
    void rank(const std::vector<Run>& runs, ColumnId c, bool threadSafe) {
        // Each thread finds the distinct numbers of its slice, then the
        // slices' distinct numbers are made one list.
        const unsigned slices = whole ? threads : 1;
        std::vector<Distinct> local(slices, Distinct(64));
        const auto find = [&](std::size_t from, std::size_t to) {
            for (std::size_t s = from; s < to; ++s) {
                Distinct& mine = local[s];
                const auto see = [&](uint32_t row) { byRow[row] = mine.index(byRow[row], row); };
                if (slices == 1) {
                    eachNumbered(runs, see);
                } else {
                    for (std::size_t row = rows.size() * s / slices; row < rows.size() * (s + 1) / slices; ++row) {
                        see(static_cast<uint32_t>(row));
                    }
                }
            }
        };
        forEachSlice(slices, slices, find);
        Distinct distinct(local.front().numbers.size());
        std::vector<std::vector<uint32_t>> global(slices);
        for (std::size_t s = 0; s < slices; ++s) {
            for (std::size_t i = 0; i < local[s].numbers.size(); ++i) {
                global[s].push_back(distinct.index(local[s].numbers[i], local[s].rows[i]));
            }
        }
        std::vector<uint32_t> order(distinct.numbers.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
        std::vector<const ViewRecord*> shown(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) shown[i] = rows[distinct.rows[i]].get();
        const auto compare = [&](uint32_t a, uint32_t b) { return shown[a]->compareColumn(c, *shown[b]); };
        const auto less = [&](uint32_t a, uint32_t b) { return compare(a, b) < 0; };
        parallelSort(order.data(), order.data() + order.size(), less, threadSafe ? threads : 1);
        std::vector<uint64_t> rankOf(order.size());
        uint64_t rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && compare(order[i - 1], order[i]) != 0) ++rank;
            rankOf[order[i]] = rank;
        }
        for (std::size_t s = 0; s < slices; ++s) {
            for (uint32_t& g : global[s]) g = static_cast<uint32_t>(rankOf[g]);
        }
        forEachSlice(slices, slices, [&](std::size_t from, std::size_t to) {
            for (std::size_t s = from; s < to; ++s) {
                const std::vector<uint32_t>& ranks = global[s];
                const auto see = [&](uint32_t row) { byRow[row] = ranks[byRow[row]]; };
                if (slices == 1) {
                    eachNumbered(runs, see);
                } else {
                    for (std::size_t row = rows.size() * s / slices; row < rows.size() * (s + 1) / slices; ++row) {
                        see(static_cast<uint32_t>(row));
                    }
                }
            }
        });
    }

    void sortRuns(const std::vector<Run>& runs) {
        const std::size_t big = items.size() / threads + 1;
        std::vector<Run> small;
        for (const Run& r : runs) {
            if (r.end - r.begin >= big) {
                parallelSort(items.data() + r.begin, items.data() + r.end, itemLess, threads);
            } else {
                small.push_back(r);
            }
        }
        eachRun(small, true, [&](const Run& r) { std::sort(items.begin() + r.begin, items.begin() + r.end, itemLess); });
    }

    // The runs of items equal on the key just sorted by, of two or more.
    std::vector<Run> equalRuns(const std::vector<Run>& runs) const {
        std::vector<Run> equal;
        for (const Run& r : runs) {
            for (std::size_t i = r.begin; i < r.end;) {
                std::size_t j = i + 1;
                while (j < r.end && items[j].key == items[i].key) ++j;
                if (j - i > 1) equal.push_back({i, j});
                i = j;
            }
        }
        return equal;
    }

    // The keys from `level` on compared row by row, on one thread: a text
    // column may format its cells through a shared ring of recent texts.
    void sortRowByRow(const std::vector<Run>& runs, std::size_t level) {
        const auto less = [&](const Item& a, const Item& b) {
            const ViewRecord& x = *rows[a.row];
            const ViewRecord& y = *rows[b.row];
            for (std::size_t k = level; k < view.sortOrder.size(); ++k) {
                const int c = x.compareColumn(view.sortOrder[k], y);
                if (c != 0) return view.reverse ? c > 0 : c < 0;
            }
            return a.row < b.row;
        };
        for (const Run& r : runs) std::sort(items.begin() + r.begin, items.begin() + r.end, less);
    }

    std::vector<RowPtr>& rows;
    const ViewDetails& view;
    unsigned threads;
    std::vector<Item> items;
    std::vector<const Record*> records;  // by row
    std::vector<uint64_t> byRow;  // the numbers of the key being sorted by, in row order
    bool whole = false;           // byRow holds every row's number, not only the runs' rows'
};

}  // namespace

void sortRowsByKeys(std::vector<RowPtr>& rows, const ViewDetails& view) {
    if (rows.size() < 2 || rows.size() > std::numeric_limits<uint32_t>::max()) return;
    KeyedSort(rows, view).run();
}

}  // namespace trawlex
