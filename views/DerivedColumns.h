// Columns worked out from a stored record instead of stored in it. Each has a
// key, a number that is equal for two records exactly when their texts are
// and that orders them as the column sorts (time order for the time columns),
// and the text of a key. Grouping, sorting and the cell text all go through
// these two, so a new derived column is one entry in the table of
// DerivedColumns.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "ingest/Record.h"
#include "views/ColumnTable.h"

namespace trawlex {

struct DerivedColumn {
    ColumnId column;
    uint64_t (*key)(const Record& record);
    std::string (*text)(uint64_t key);
    // Negative when key a sorts first; null to sort by the keys' values (a
    // column whose keys are ids of names would compare the names here).
    int (*compare)(uint64_t a, uint64_t b) = nullptr;
};

// The entry of a derived column; null for a column held in the record.
const DerivedColumn* derivedColumn(ColumnId column);
// The two records' order on a derived column.
int compareDerived(const DerivedColumn& column, const Record& a, const Record& b);

// The ISO 8601 week of a date: weeks start on Monday, and week 1 is the week
// holding the year's first Thursday, so 29 December may be in week 1 of the
// next year and 1 January in week 52 or 53 of the year before.
struct IsoWeek {
    int year;
    int week;
};
IsoWeek isoWeek(Date date);
// Monday 0 to Sunday 6.
int mondayFirstWeekday(Date date);

}  // namespace trawlex
