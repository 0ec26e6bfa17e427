// Rules for filter sets shared by the filter dialog and the batch program:
// unique names, what may be deleted, the codes offered, and the drill-down
// filter that keeps only the records behind chosen summary rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filters/Filter.h"
#include "views/ColumnTable.h"

namespace trawlex {

class ViewRecord;

inline constexpr const char* LastFilterText = "Cannot delete the last filter.\nThere must always be at least one filter";
// "The name %s has already been used".
std::string nameUsedText(const std::string& name);
// A filter set is chosen by its name: one without any is refused.
inline constexpr const char* EmptyFilterNameText = "A filter set needs a name";
// "Delete %s", asked before a set is deleted.
std::string deleteFilterQuestion(const std::string& name);

// Set names are unique under exact, case-sensitive comparison.
bool filterNameUsed(const std::vector<FilterPtr>& sets, const std::string& name);
std::optional<std::string> filterNameRefusal(const std::vector<FilterPtr>& sets, const std::string& name);
// The last set may not go: there is always a current one.
std::optional<std::string> deleteFilterRefusal(const std::vector<FilterPtr>& sets);

// The status codes the code list offers, in its order: 200-206, 300-307,
// 400-417, 500-505.
const std::vector<unsigned>& offeredCodes();
// A code as the lists show it: the number, followed by its status text
// while codes are shown as text ("404 Not found").
std::string codeChoiceText(unsigned code);
// A virtual host as the host list shows it; hits whose log named none have
// the empty host, shown so.
inline constexpr const char* NoHostText = "(no virtual host)";
std::string hostChoiceText(const std::string& host);

// Columns whose values a drill-down turns into criteria.
bool isDrillDownColumn(ColumnId column);
// A copy of `current` that keeps only the records whose values in the
// grouping columns equal those of one of `rows` (the selected data rows, in
// list order). Criteria of the copy on other fields stay; an "All" copy loses
// All and the criteria it was hiding. The result is prepared.
Filter drillDownFilter(const Filter& current, const std::vector<ColumnId>& columns,
                       const std::vector<const ViewRecord*>& rows);

}  // namespace trawlex
