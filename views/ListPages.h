// How a printed list splits into pages: every page starts with the view's
// name and the column headings, then as many items as the rest of the page
// holds; the items are the list's own (rows, then the empty item and the
// totals row), so the totals come at the end of the last page.
#pragma once

#include <algorithm>
#include <cstddef>

namespace trawlex {

class ListPages {
public:
    // `linesPerPage` counts every line a page holds, `headerLines` those the
    // name and headings take; a page always has room for at least one item.
    ListPages(std::size_t itemCount, int linesPerPage, int headerLines)
        : items(itemCount), perPage(static_cast<std::size_t>(std::max(1, linesPerPage - headerLines))) {}

    std::size_t itemsPerPage() const { return perPage; }
    // At least one page: an empty view still prints its name and headings.
    int pageCount() const { return items == 0 ? 1 : static_cast<int>((items + perPage - 1) / perPage); }
    // First item of a page (pages count from 1) and one past its last.
    std::size_t firstItem(int page) const { return std::min(items, static_cast<std::size_t>(page - 1) * perPage); }
    std::size_t endItem(int page) const { return std::min(items, firstItem(page) + perPage); }

private:
    std::size_t items;
    std::size_t perPage;
};

}  // namespace trawlex
