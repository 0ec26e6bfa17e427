// Choosing what `show` prints: the filter set, the view and its sort keys,
// named on the command line. A name that matches nothing is a usage error
// listing the names there are: falling back to another view would mislead a
// script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/Filter.h"
#include "views/ColumnTable.h"
#include "views/ViewDetails.h"

namespace trawlex {
class RecordBook;
}

namespace trawlex::cli {

// The words of --type: "record", "summary", "visits", "total".
const std::vector<std::string>& viewTypeWords();
std::optional<ViewType> viewTypeFromWord(std::string_view word);

// The filter set named exactly so, else the first whose name differs only in
// case. Throws a usage CliError listing the sets there are.
FilterPtr findFilterSet(const RecordBook& book, const std::string& name);

// Makes the named filter set current and re-filters; the rows are left to
// the view chosen next, which builds them. Throws CliError.
void chooseFilter(RecordBook& book, const std::string& name);

// The view of the type named exactly so, else without regard to case; null
// when there is none.
ViewPtr findViewNamed(const RecordBook& book, ViewType type, const std::string& name);
// The view names of one type, or of every type with the type after each.
std::string viewNames(const RecordBook& book, ViewType type);
std::string allViewNames(const RecordBook& book);

// The columns named by their headings (any case) for a view of the type.
// Throws a usage CliError for a heading that names no column, or a column
// the type does not offer, listing the columns it offers.
std::vector<ColumnId> columnsForType(ViewType type, const std::vector<std::string>& headings);

// Shows a view made on the spot: it is put first in its type's list for this
// run only (the database is not saved) and made current.
void showAdHocView(RecordBook& book, ViewType type, ViewPtr view);

// Makes a view current. Without a type, the view is looked for in every type
// in turn; without a name, the type's first view; without either, the total
// summary. Names match exactly, else without regard to case. Throws CliError.
void chooseView(RecordBook& book, std::optional<ViewType> type, const std::optional<std::string>& name);

// Whether the current view is a built-in one that keeps to crawlers' hits
// (the record book narrows its records so: RecordBook::narrowsToCrawlers).
bool showsCrawlersOnly(const RecordBook& book);

// Moves the named columns (headings, any case) to the front of the current
// view's sort keys in the order given, sets the reverse flag and sorts the
// rows again. Giving columns without `reverse` sorts forward, as a click on a
// heading does. Throws a usage CliError for a heading the view does not show.
void applySortKeys(RecordBook& book, const std::vector<std::string>& headings, bool reverse);
// The same on a definition alone; false when nothing was asked.
bool putSortKeysFirst(ViewDetails& view, const std::vector<std::string>& headings, bool reverse);

}  // namespace trawlex::cli
