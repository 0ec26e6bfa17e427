// The column table: one row per ColumnId with its heading, current width and
// alignment, and the columns each view type offers and requires.
#include "views/ColumnTable.h"

#include <array>

namespace trawlex {

namespace {

struct DefaultColumn {
    const char* heading;
    int width;
    bool rightAligned;
};

constexpr std::array<DefaultColumn, ColumnCount> defaultColumns{{
    {"Date", 150, false},
    {"IP Address", 150, false},
    {"File", 200, false},
    {"Referrer", 300, false},
    {"Code", 80, true},
    {"Bytes", 130, true},
    {"Referrer Domain", 200, false},
    {"Request Type", 110, false},
    {"User Agent", 300, false},
    {"Hits", 90, true},
    {"Order", 90, true},
    {"Monthly Av Hits", 125, true},
    {"Monthly Av KBytes", 145, true},
    {"Daily Av Hits", 110, true},
    {"Daily Av KBytes", 125, true},
    {"Description", 100, true},
    {"Total KBytes", 110, true},
    {"Search String", 200, false},
    {"Entry Page", 200, false},
    {"Entry Referrer", 300, false},
    {"Entry Referrer Domain", 200, false},
    {"Entry Request Type", 150, false},
    {"Entry Search String", 200, false},
    {"Exit Page", 200, false},
    {"Day", 100, false},
    {"Month", 80, false},
    {"Hour", 60, false},
    {"Weekday", 100, false},
    {"Week", 90, false},
    {"Visits", 80, true},
    {"Visitors", 80, true},
    {"% Hits", 110, true},
    {"% Bytes", 110, true},
    {"Virtual Host", 200, false},
    {"Time Served", 100, true},
    {"Most Time Served", 140, true},
    {"Browser", 150, false},
    {"Operating System", 150, false},
    {"Device", 80, false},
    {"Agent Class", 100, false},
    {"Country", 150, false},
    {"City", 150, false},
}};

std::array<ColumnInfo, ColumnCount> makeTable() {
    std::array<ColumnInfo, ColumnCount> table;
    for (std::size_t i = 0; i < ColumnCount; ++i) {
        table[i] = ColumnInfo{defaultColumns[i].heading, defaultColumns[i].width, defaultColumns[i].rightAligned};
    }
    return table;
}

// The widths change while the program runs (the list writes back what the
// user dragged), so the table is one mutable process-wide instance.
std::array<ColumnInfo, ColumnCount>& table() {
    static std::array<ColumnInfo, ColumnCount> columns = makeTable();
    return columns;
}

std::size_t indexOf(ColumnId c) { return static_cast<std::size_t>(c); }

using C = ColumnId;

// The "Available Columns" of the Edit View dialog, in the order it lists them.
// The time columns, the visitor columns and the measures, offered after the
// classic columns.
#define TRAWLEX_TIME_COLUMNS C::Day, C::Month, C::Hour, C::Weekday, C::Week
#define TRAWLEX_VISITOR_COLUMNS C::Browser, C::OperatingSystem, C::Device, C::AgentClass, C::Country, C::City
#define TRAWLEX_MEASURE_COLUMNS C::Visits, C::Visitors, C::HitsPercent, C::BytesPercent
constexpr ColumnId recordColumns[] = {
    C::Date, C::IpAddress, C::File, C::Referrer, C::ReferrerDomain, C::RequestType, C::SearchString, C::Code,
    C::UserAgent, C::Bytes, C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain, C::EntryRequestType,
    C::EntrySearchString, C::ExitPage, TRAWLEX_TIME_COLUMNS, C::VirtualHost, C::TimeServed, TRAWLEX_VISITOR_COLUMNS};
constexpr ColumnId summaryColumns[] = {
    C::Hits, C::Order, C::IpAddress, C::File, C::Referrer, C::ReferrerDomain, C::RequestType, C::SearchString,
    C::Code, C::UserAgent, C::Bytes, C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain, C::EntryRequestType,
    C::EntrySearchString, C::ExitPage, TRAWLEX_TIME_COLUMNS, C::VirtualHost, C::TimeServed, C::MostTimeServed,
    TRAWLEX_VISITOR_COLUMNS, TRAWLEX_MEASURE_COLUMNS};
constexpr ColumnId visitColumns[] = {
    C::IpAddress, C::Code, C::UserAgent, C::Bytes, C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain,
    C::EntryRequestType, C::EntrySearchString, C::ExitPage, TRAWLEX_TIME_COLUMNS, C::VirtualHost, C::TimeServed,
    C::MostTimeServed, TRAWLEX_VISITOR_COLUMNS, TRAWLEX_MEASURE_COLUMNS};
#undef TRAWLEX_TIME_COLUMNS
#undef TRAWLEX_MEASURE_COLUMNS
#undef TRAWLEX_VISITOR_COLUMNS
// Total KBytes is one of the Total Summary's own columns: a user who removed
// it can add it back.
constexpr ColumnId totalSummaryColumns[] = {C::Description,   C::Hits,          C::TotalKBytes,  C::Bytes,
                                            C::MonthlyAvHits, C::MonthlyAvKBytes, C::DailyAvHits, C::DailyAvKBytes};

constexpr ColumnId countedColumns[] = {C::Hits, C::Order};
constexpr ColumnId descriptionColumn[] = {C::Description};

template <std::size_t N>
void append(std::vector<ColumnId>& list, const ColumnId (&columns)[N]) {
    list.insert(list.end(), columns, columns + N);
}

}  // namespace

const ColumnInfo& columnInfo(ColumnId c) {
    static const ColumnInfo outside{"", 0, false};
    return isValidColumn(c) ? table()[indexOf(c)] : outside;
}

void setColumnWidth(ColumnId c, int width) {
    if (isValidColumn(c)) table()[indexOf(c)].width = width;
}

void resetColumnTable() { table() = makeTable(); }

bool columnFromHeading(const std::string& heading, ColumnId& c) {
    for (std::size_t i = 0; i < ColumnCount; ++i) {
        if (table()[i].heading == heading) {
            c = static_cast<ColumnId>(i);
            return true;
        }
    }
    return false;
}

const char* viewTypeName(ViewType t) {
    switch (t) {
        case ViewType::Record: return "Record";
        case ViewType::Summary: return "Summary";
        case ViewType::Visits: return "Visits";
        case ViewType::TotalSummary: return "Total Summary";
    }
    return "";
}

void availableColumns(ViewType t, std::vector<ColumnId>& list) {
    switch (t) {
        case ViewType::Record: append(list, recordColumns); break;
        case ViewType::Summary: append(list, summaryColumns); break;
        case ViewType::Visits: append(list, visitColumns); break;
        case ViewType::TotalSummary: append(list, totalSummaryColumns); break;
    }
}

// Summary and visit rows are meaningless without their count and rank; the
// total summary names its lines in Description.
void requiredColumns(ViewType t, std::vector<ColumnId>& list) {
    switch (t) {
        case ViewType::Record: break;
        case ViewType::Summary:
        case ViewType::Visits: append(list, countedColumns); break;
        case ViewType::TotalSummary: append(list, descriptionColumn); break;
    }
}

}  // namespace trawlex
