/*
 * Pins the fixed facts about columns and view types: each column's id, heading, default width and
 * alignment, and which columns a type offers or requires. The expected values are written out here
 * by hand, so a change to the table or the lists shows up as a failure until both sides agree.
 * Column widths are state shared by the whole process; the fixture resets them after each of its
 * tests. The tests of names and column lists set no widths and so do without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {

// Column ids print as their headings in failure messages.
static void PrintTo(ColumnId c, std::ostream* os) {
    *os << static_cast<uint32_t>(c) << " \"" << columnInfo(c).heading << '"';
}

namespace {

using C = ColumnId;

class ColumnTableTest : public ::testing::Test {
protected:
    void TearDown() override { resetColumnTable(); }
};

// One expected line of the column table. The id is a plain number, not an enumerator, so
// renumbering the enum fails the test instead of passing unnoticed.
struct ColumnRow {
    uint32_t id;
    const char* heading;
    int width;
    bool rightAligned;
};

// Rows run in id order from 0 to 41. The tests look columns up by the id in the row, not by
// position, so a failure names the heading that is wrong.
const ColumnRow expectedTable[] = {
    {0, "Date", 150, false},
    {1, "IP Address", 150, false},
    {2, "File", 200, false},
    {3, "Referrer", 300, false},
    {4, "Code", 80, true},
    {5, "Bytes", 130, true},
    {6, "Referrer Domain", 200, false},
    {7, "Request Type", 110, false},
    {8, "User Agent", 300, false},
    {9, "Hits", 90, true},
    {10, "Order", 90, true},
    {11, "Monthly Av Hits", 125, true},
    {12, "Monthly Av KBytes", 145, true},
    {13, "Daily Av Hits", 110, true},
    {14, "Daily Av KBytes", 125, true},
    {15, "Description", 100, true},
    {16, "Total KBytes", 110, true},
    {17, "Search String", 200, false},
    {18, "Entry Page", 200, false},
    {19, "Entry Referrer", 300, false},
    {20, "Entry Referrer Domain", 200, false},
    {21, "Entry Request Type", 150, false},
    {22, "Entry Search String", 200, false},
    {23, "Exit Page", 200, false},
    {24, "Day", 100, false},
    {25, "Month", 80, false},
    {26, "Hour", 60, false},
    {27, "Weekday", 100, false},
    {28, "Week", 90, false},
    {29, "Visits", 80, true},
    {30, "Visitors", 80, true},
    {31, "% Hits", 110, true},
    {32, "% Bytes", 110, true},
    {33, "Virtual Host", 200, false},
    {34, "Time Served", 100, true},
    {35, "Most Time Served", 140, true},
    {36, "Browser", 150, false},
    {37, "Operating System", 150, false},
    {38, "Device", 80, false},
    {39, "Agent Class", 100, false},
    {40, "Country", 150, false},
    {41, "City", 150, false},
};

// Only columns with a row in expectedTable are visited, so a new column needs a row there before
// its heading, width and alignment are checked.
TEST_F(ColumnTableTest, EveryColumnHasItsHeadingDefaultWidthAndAlignment) {
    for (const ColumnRow& row : expectedTable) {
        SCOPED_TRACE(row.heading);
        const ColumnInfo& info = columnInfo(static_cast<ColumnId>(row.id));
        EXPECT_EQ(info.heading, row.heading);
        EXPECT_EQ(info.width, row.width);
        EXPECT_EQ(info.rightAligned, row.rightAligned);
    }
}

TEST_F(ColumnTableTest, ColumnOutsideTheTableHasEmptyHeadingAndNoWidth) {
    // ColumnCount is the first id past the end and 0xFFFFFFFF the largest an uint32_t can hold,
    // which a signed bounds check would read as -1. The u suffixes keep the list to one type,
    // which a braced range needs.
    for (uint32_t id : {ColumnCount, ColumnCount + 1, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        const ColumnInfo& info = columnInfo(static_cast<ColumnId>(id));
        EXPECT_EQ(info.heading, "");
        EXPECT_EQ(info.width, 0);
        EXPECT_FALSE(info.rightAligned);
    }
}

TEST_F(ColumnTableTest, SettingAWidthChangesOnlyThatColumnUntilReset) {
    setColumnWidth(C::Referrer, 421);
    // An id past the end must be dropped silently. Reading it back below still has to give width
    // 0, which shows that the 999 did not land in the entry returned for unknown columns.
    setColumnWidth(static_cast<ColumnId>(ColumnCount), 999);  // ignored, not stored anywhere

    EXPECT_EQ(columnInfo(C::Referrer).width, 421);
    EXPECT_EQ(columnInfo(C::File).width, 200);
    // EntryReferrer shares Referrer's default of 300, so this would catch a change applied by
    // default width or by a partial match of the heading.
    EXPECT_EQ(columnInfo(C::EntryReferrer).width, 300);
    EXPECT_EQ(columnInfo(static_cast<ColumnId>(ColumnCount)).width, 0);

    resetColumnTable();
    EXPECT_EQ(columnInfo(C::Referrer).width, 300);
}

TEST_F(ColumnTableTest, HeadingFindsItsColumnExactly) {
    for (const ColumnRow& row : expectedTable) {
        ColumnId found = C::Date;
        // Stops the test on a failed lookup, since found would then still hold its starting value
        // and the id check would say nothing about the lookup.
        ASSERT_TRUE(columnFromHeading(row.heading, found)) << row.heading;
        EXPECT_EQ(static_cast<uint32_t>(found), row.id);
    }
    // Matching is exact: case and trailing spaces count. The empty text matters because columns
    // outside the table have an empty heading, and it must not match one of those.
    for (const char* text : {"", "hits", "Hits ", "IP address", "Unknown"}) {
        ColumnId found = C::Bytes;
        EXPECT_FALSE(columnFromHeading(text, found)) << '"' << text << '"';
        EXPECT_EQ(found, C::Bytes) << "a failed lookup leaves the result alone";
    }
}

TEST(ViewTypeNameTest, NamesTheTypesAsTheViewManagerLists) {
    EXPECT_STREQ(viewTypeName(ViewType::Record), "Record");
    EXPECT_STREQ(viewTypeName(ViewType::Summary), "Summary");
    EXPECT_STREQ(viewTypeName(ViewType::Visits), "Visits");
    EXPECT_STREQ(viewTypeName(ViewType::TotalSummary), "Total Summary");
    // A value that names no type gives an empty string, not null; EXPECT_STREQ tells the two apart
    // and compares characters, not pointers.
    EXPECT_STREQ(viewTypeName(static_cast<ViewType>(4)), "");
}

// A view type with a list of columns. What the list means depends on the test: the exact columns
// offered, columns that must be absent, or the columns required.
struct TypeColumns {
    ViewType type;
    std::vector<ColumnId> columns;
};

TEST(AvailableColumnsTest, OffersEachTypesColumnsInDialogOrder) {
    // The order within each list matters, because the whole vectors are compared. Moving a column
    // in the dialog means moving it here too.
    const TypeColumns cases[] = {
        {ViewType::Record,
         {C::Date, C::IpAddress, C::File, C::Referrer, C::ReferrerDomain, C::RequestType, C::SearchString, C::Code,
          C::UserAgent, C::Bytes, C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain, C::EntryRequestType,
          C::EntrySearchString, C::ExitPage, C::Day, C::Month, C::Hour, C::Weekday, C::Week, C::VirtualHost,
          C::TimeServed, C::Browser, C::OperatingSystem, C::Device, C::AgentClass, C::Country, C::City}},
        {ViewType::Summary,
         {C::Hits, C::Order, C::IpAddress, C::File, C::Referrer, C::ReferrerDomain, C::RequestType, C::SearchString,
          C::Code, C::UserAgent, C::Bytes, C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain,
          C::EntryRequestType, C::EntrySearchString, C::ExitPage, C::Day, C::Month, C::Hour, C::Weekday, C::Week,
          C::VirtualHost, C::TimeServed, C::MostTimeServed, C::Browser, C::OperatingSystem, C::Device,
          C::AgentClass, C::Country, C::City, C::Visits, C::Visitors, C::HitsPercent, C::BytesPercent}},
        {ViewType::Visits,
         {C::IpAddress, C::Code, C::UserAgent, C::Bytes, C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain,
          C::EntryRequestType, C::EntrySearchString, C::ExitPage, C::Day, C::Month, C::Hour, C::Weekday, C::Week,
          C::VirtualHost, C::TimeServed, C::MostTimeServed, C::Browser, C::OperatingSystem, C::Device,
          C::AgentClass, C::Country, C::City, C::Visits, C::Visitors, C::HitsPercent, C::BytesPercent}},
        {ViewType::TotalSummary,
         {C::Description, C::Hits, C::TotalKBytes, C::Bytes, C::MonthlyAvHits, C::MonthlyAvKBytes, C::DailyAvHits,
          C::DailyAvKBytes}},
    };
    for (const TypeColumns& c : cases) {
        SCOPED_TRACE(viewTypeName(c.type));
        // The list starts with one column to prove that earlier contents survive. Total Summary,
        // for example, must end with nine entries: Referrer and then its eight own. Record and
        // Summary offer Referrer themselves, so it appears twice there: nothing removes
        // duplicates.
        std::vector<ColumnId> list{C::Referrer};  // appended to, not replaced
        availableColumns(c.type, list);
        std::vector<ColumnId> expected{C::Referrer};
        expected.insert(expected.end(), c.columns.begin(), c.columns.end());
        EXPECT_EQ(list, expected);
    }
}

TEST(AvailableColumnsTest, NeverOffersColumnsATypeCannotShow) {
    const TypeColumns neverOffered[] = {
        {ViewType::Visits, {C::Date, C::File, C::Referrer, C::ReferrerDomain, C::RequestType, C::SearchString}},
        {ViewType::TotalSummary, {C::Order}},
        {ViewType::Record, {C::Description, C::TotalKBytes, C::Hits, C::Order}},
        {ViewType::Summary, {C::Description, C::TotalKBytes, C::Date}},
    };
    for (const TypeColumns& c : neverOffered) {
        // Made anew for each type, because availableColumns appends and the columns of one type
        // would otherwise count against the next.
        std::vector<ColumnId> offered;
        availableColumns(c.type, offered);
        for (ColumnId column : c.columns) {
            EXPECT_EQ(std::count(offered.begin(), offered.end(), column), 0)
                << viewTypeName(c.type) << " offers " << columnInfo(column).heading;
        }
    }
}

TEST(RequiredColumnsTest, SummaryAndVisitsNeedHitsAndOrderTotalSummaryDescription) {
    // Required and offered are separate lists: Visits requires Hits and Order although
    // availableColumns offers it neither. Record requires nothing, so its list must come back
    // holding just the File it started with.
    const TypeColumns cases[] = {
        {ViewType::Record, {}},
        {ViewType::Summary, {C::Hits, C::Order}},
        {ViewType::Visits, {C::Hits, C::Order}},
        {ViewType::TotalSummary, {C::Description}},
    };
    for (const TypeColumns& c : cases) {
        SCOPED_TRACE(viewTypeName(c.type));
        std::vector<ColumnId> list{C::File};
        requiredColumns(c.type, list);
        std::vector<ColumnId> expected{C::File};
        expected.insert(expected.end(), c.columns.begin(), c.columns.end());
        EXPECT_EQ(list, expected);
    }
}

}  // namespace
}  // namespace trawlex
