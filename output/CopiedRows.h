// Edit > Copy: the selected items of the main list, with the headings, as a
// spreadsheet and a mail program read them from the clipboard. The text form
// is tab-separated with the batch command's TSV escaping (formulas
// neutralised, tabs and line ends made spaces, controls made visible); the
// HTML form is a table with every text escaped for HTML.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trawlex {

class ListRows;

struct CopiedRows {
    std::string text;
    std::string html;
};

// The headings and then the chosen items in list order; the empty item
// before the totals row is left out, the totals row copied when chosen.
// Nothing chosen gives empty texts.
CopiedRows copyRows(const ListRows& rows, std::vector<std::size_t> items);

}  // namespace trawlex
