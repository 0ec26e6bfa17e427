// Find in the list: the rows of the current view whose text, in any shown
// column, contains a typed text. The text is plain, never a pattern: every
// byte stands for itself, and ASCII letters match either case. The search
// runs in slices, so the desktop can look at a million rows a few thousand at
// a time between key presses and the typing never waits for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {

class ListRows;
class RecordBook;

// Whether `text` contains `needle`, ASCII letters compared without case.
// An empty needle is in every text.
bool containsIgnoringCase(std::string_view text, std::string_view needle);

class RowFinder {
public:
    // Starts looking through every row of the view `rows` was last built
    // from (not only those a narrowing shows) for `text`.
    void start(const ListRows& rows, std::string_view text);
    // Looks at up to `count` more rows; true once every row was looked at.
    bool step(std::size_t count);
    bool done() const { return book == nullptr || next >= total; }
    const std::string& text() const { return needle; }
    // The matching rows found so far, as indices into the book's rows.
    const std::vector<std::size_t>& matches() const { return found; }
    std::vector<std::size_t> takeMatches() { return std::move(found); }
    // Looks through every row at once.
    void runToEnd();

private:
    const RecordBook* book = nullptr;
    std::vector<ColumnId> columns;
    std::string needle;
    std::size_t next = 0;
    std::size_t total = 0;
    std::vector<std::size_t> found;
};

}  // namespace trawlex
