#include "listing/RowFinder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "book/RecordBook.h"
#include "listing/ListRows.h"

namespace trawlex {

namespace {

inline unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Columns whose texts are dates or figures only: digits and separators, no
// letter. A text with a letter is never in them, and skipping them spares
// formatting a date and a few numbers for every row looked at.
bool figuresOnly(ColumnId c) {
    switch (c) {
        case ColumnId::Date:
        case ColumnId::Bytes:
        case ColumnId::Hits:
        case ColumnId::Order:
        case ColumnId::MonthlyAvHits:
        case ColumnId::MonthlyAvKBytes:
        case ColumnId::DailyAvHits:
        case ColumnId::DailyAvKBytes:
        case ColumnId::TotalKBytes: return true;
        case ColumnId::Code: return !showTextCodes;
        default: return false;
    }
}

bool hasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return folded(c) >= 'a' && folded(c) <= 'z'; });
}

}  // namespace

// The needle's first byte is looked for with memchr in each of its cases,
// then the rest compared: cell texts are short, and this beats building a
// searcher per cell.
bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.empty()) return true;
    if (needle.size() > text.size()) return false;
    const char lower = static_cast<char>(folded(needle.front()));
    const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - ('a' - 'A')) : lower;
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - needle.size());
    for (const char* at = begin; at <= last;) {
        const auto left = static_cast<std::size_t>(last - at) + 1;
        const auto* low = static_cast<const char*>(std::memchr(at, lower, left));
        const auto* up = upper == lower ? nullptr : static_cast<const char*>(std::memchr(at, upper, left));
        const char* hit = !low ? up : !up ? low : std::min(low, up);
        if (hit == nullptr) return false;
        std::size_t k = 1;
        while (k < needle.size() && folded(hit[k]) == folded(needle[k])) ++k;
        if (k == needle.size()) return true;
        at = hit + 1;
    }
    return false;
}

void RowFinder::start(const ListRows& rows, std::string_view text) {
    book = rows.source();
    columns = rows.columns();
    needle.assign(text);
    if (hasLetter(needle)) std::erase_if(columns, figuresOnly);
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
