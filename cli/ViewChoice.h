// Choosing what `show` prints: the filter set, the view and its sort keys,
// named on the command line. A name that matches nothing is an error listing
// the names there are: falling back to another view would mislead a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {
class RecordBook;
}

namespace trawlex::cli {

// The words of --type: "record", "summary", "visits", "total".
const std::vector<std::string>& viewTypeWords();
std::optional<ViewType> viewTypeFromWord(std::string_view word);

// Makes the named filter set current and re-filters. Throws CliError.
void chooseFilter(RecordBook& book, const std::string& name);

// Makes a view current. Without a type, the view is looked for in every type
// in turn; without a name, the type's first view; without either, the total
// summary. Names match exactly, else without regard to case. Throws CliError.
void chooseView(RecordBook& book, std::optional<ViewType> type, const std::optional<std::string>& name);

// Moves the named columns (headings, any case) to the front of the current
// view's sort keys in the order given, sets the reverse flag and sorts the
// rows again. Giving columns without `reverse` sorts forward, as a click on a
// heading does. Throws a usage CliError for a heading the view does not show.
void applySortKeys(RecordBook& book, const std::vector<std::string>& headings, bool reverse);

}  // namespace trawlex::cli
