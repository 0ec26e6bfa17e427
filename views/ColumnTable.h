// View types and the column table every view indexes by ColumnId.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trawlex {

enum class ViewType : uint32_t { Record = 0, Summary = 1, Visits = 2, TotalSummary = 3 };
constexpr int ViewTypeCount = 4;

enum class ColumnId : uint32_t {
    Date = 0,
    IpAddress = 1,
    File = 2,
    Referrer = 3,
    Code = 4,
    Bytes = 5,
    ReferrerDomain = 6,
    RequestType = 7,
    UserAgent = 8,
    Hits = 9,
    Order = 10,
    MonthlyAvHits = 11,
    MonthlyAvKBytes = 12,
    DailyAvHits = 13,
    DailyAvKBytes = 14,
    Description = 15,
    TotalKBytes = 16,
    SearchString = 17,
    EntryPage = 18,
    EntryReferrer = 19,
    EntryReferrerDomain = 20,
    EntryRequestType = 21,
    EntrySearchString = 22,
    ExitPage = 23,
    // Columns of this program's own, beyond the 24 a 1.04 file can name.
    // Derived from the stored date and time (views/DerivedColumns.h):
    Day = 24,
    Month = 25,
    Hour = 26,
    Weekday = 27,
    Week = 28,
    // Measures of summary and visit rows:
    Visits = 29,
    Visitors = 30,
    HitsPercent = 31,
    BytesPercent = 32,
    // Fields of the log layouts that have them (ingest/LogLayout.h).
    VirtualHost = 33,
    TimeServed = 34,      // a hit's own time; a summary row's average
    MostTimeServed = 35,  // a hit's own time; a summary row's largest
    // Who sent the hit, derived from its agent and address (who/):
    Browser = 36,
    OperatingSystem = 37,
    Device = 38,
    AgentClass = 39,
    Country = 40,
    City = 41,
};
constexpr uint32_t ColumnCount = 42;
// The columns a 1.04 database can name; a view or filter naming any other
// column is written in this program's own version.
constexpr uint32_t ClassicColumnCount = 24;

inline bool isValidColumn(ColumnId c) { return static_cast<uint32_t>(c) < ColumnCount; }
inline bool isClassicColumn(ColumnId c) { return static_cast<uint32_t>(c) < ClassicColumnCount; }
// The visitor columns, worked out from the agent and address of each hit.
inline bool isVisitorColumn(ColumnId c) {
    const auto n = static_cast<uint32_t>(c);
    return n >= static_cast<uint32_t>(ColumnId::Browser) && n <= static_cast<uint32_t>(ColumnId::City);
}
// Counts and shares of a group, not values it groups by. Total KBytes is
// one too: summary rows show their bytes in kilobytes through it.
inline bool isMeasureColumn(ColumnId c) {
    switch (c) {
        case ColumnId::Bytes:
        case ColumnId::Hits:
        case ColumnId::Order:
        case ColumnId::TotalKBytes:
        case ColumnId::Visits:
        case ColumnId::Visitors:
        case ColumnId::HitsPercent:
        case ColumnId::BytesPercent:
        case ColumnId::TimeServed:
        case ColumnId::MostTimeServed: return true;
        default: return false;
    }
}

struct ColumnInfo {
    std::string heading;
    int width;          // current width in pixels
    bool rightAligned;  // numbers
};

// The row of a column; a column outside the table gets an empty heading.
const ColumnInfo& columnInfo(ColumnId c);
void setColumnWidth(ColumnId c, int width);
// Back to the default widths.
void resetColumnTable();
// The column whose heading is exactly `heading`; false when none.
bool columnFromHeading(const std::string& heading, ColumnId& c);

// Texts of the View Manager's type list: "Record", "Summary", "Visits", "Total Summary".
const char* viewTypeName(ViewType t);

void availableColumns(ViewType t, std::vector<ColumnId>& list);
void requiredColumns(ViewType t, std::vector<ColumnId>& list);

}  // namespace trawlex
