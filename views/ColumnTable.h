// View types and the 24-column table every view indexes by ColumnId.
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
    // Who sent the hit, derived from its agent and address (who/), not stored.
    Browser = 24,
    OperatingSystem = 25,
    Device = 26,
    AgentClass = 27,
    Country = 28,
    City = 29,
};
constexpr uint32_t ColumnCount = 30;
// The columns a 1.04 (or 2.00) database can name: those before the derived ones.
constexpr uint32_t StoredColumnCount = 24;

inline bool isValidColumn(ColumnId c) { return static_cast<uint32_t>(c) < ColumnCount; }
// The visitor columns, worked out from the agent and address of each hit.
inline bool isVisitorColumn(ColumnId c) {
    const auto n = static_cast<uint32_t>(c);
    return n >= static_cast<uint32_t>(ColumnId::Browser) && n <= static_cast<uint32_t>(ColumnId::City);
}
// Bytes, Hits and Order carry counts; every other column of a summary groups.
inline bool isMeasureColumn(ColumnId c) {
    return c == ColumnId::Bytes || c == ColumnId::Hits || c == ColumnId::Order;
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
