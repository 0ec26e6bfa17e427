#include "listing/RowFinder.h"

#include <algorithm>
#include <limits>

#include "book/RecordBook.h"
#include "listing/ListRows.h"

namespace trawlex {

namespace {

inline unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

// A plain scan for the needle's first byte in either case, then a compare of
// the rest: cell texts are short, and this beats building a searcher per cell.
bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.empty()) return true;
    if (needle.size() > text.size()) return false;
    const unsigned char first = folded(needle.front());
    const std::size_t last = text.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (folded(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < needle.size() && folded(text[i + k]) == folded(needle[k])) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

void RowFinder::start(const ListRows& rows, std::string_view text) {
    book = rows.source();
    columns = rows.columns();
    needle.assign(text);
    next = 0;
    total = book != nullptr ? std::min(rows.viewRowCount(), book->rows.size()) : 0;
    found.clear();
}

bool RowFinder::step(std::size_t count) {
    if (done()) return true;
    // The book's rows may have been rebuilt since start: stop at their end.
    total = std::min(total, book->rows.size());
    const std::size_t end = std::min(total, next + std::min(count, total - next));
    for (; next < end; ++next) {
        const ViewRecord& row = *book->rows[next];
        for (ColumnId c : columns) {
            if (containsIgnoringCase(row.columnText(c), needle)) {
                found.push_back(next);
                break;
            }
        }
    }
    return done();
}

void RowFinder::runToEnd() { step(std::numeric_limits<std::size_t>::max()); }

}  // namespace trawlex
