// The width of each of the 24 columns, kept as one setting per column named
// by its heading (spaces included) followed by "ColumnWidth".
#pragma once

#include <string>

#include "views/ColumnTable.h"

namespace trawlex {

std::string columnWidthSetting(ColumnId c);
// Stored widths replace the table's; a missing or unusable value leaves the
// column at its current width.
void loadColumnWidths();
void saveColumnWidths();

}  // namespace trawlex
