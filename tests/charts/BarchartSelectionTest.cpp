// The Barchart Selector's rules without its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "charts/BarchartSelection.h"
#include "settings/SettingsStore.h"

namespace trawlex::testing {
namespace {

// Checks the rules of BarchartSelection through its public members alone, so no dialog is opened.
// Each fixture test begins and ends without a settings file, which means loadDefaults finds only
// what the test itself wrote, and what store saved can be read back through storedText and
// storedNumber. Dates are built by day, which records a failure if the parts are rejected, and the
// fixture's today is fixed so that defaults taken from the current month do not depend on when the
// tests run.
Date day(int d, int m, int y) {
    Date date;
    EXPECT_TRUE(date.set(d, m, y));
    return date;
}

std::string storedText(const std::string& name) {
    std::string text;
    return readText(name, text) ? text : "<none>";
}

// 9999 marks a missing entry. It lies outside the accepted counts of 2 to 200 and is neither of
// the measure values 0 and 1, so it cannot pass for a stored number.
uint32_t storedNumber(const std::string& name) {
    uint32_t number = 0;
    return readNumber(name, number) ? number : 9999;
}

class BarchartSelectionTest : public ::testing::Test {
protected:
    // The file is removed before the test as well as after it, because a run that was aborted
    // skips TearDown. Removing a file that does not exist is not an error for
    // std::filesystem::remove.
    void SetUp() override { std::filesystem::remove(settingsFile()); }
    void TearDown() override { std::filesystem::remove(settingsFile()); }
    // February of a leap year: a whole month worked out from this day must end on the 29th.
    const Date today = day(14, 2, 2024);
};

TEST_F(BarchartSelectionTest, TheSelectionDecidesTheModesAndTheFirstChoice) {
    // The rows sit on both sides of the limits: with 3 and 4 selected rows both other modes are
    // open and DateRange is the initial one, while 5 rows close the date range and SelectedRecords
    // takes over.
    const struct {
        std::size_t selected;
        bool totalSummary;
        bool selectedRecords, first, dateRange;
        ChartMode mode;
    } cases[] = {
        {0, false, false, true, false, ChartMode::First},
        {1, false, false, true, true, ChartMode::DateRange},
        {3, false, true, true, true, ChartMode::DateRange},  // three rows of a summary view
        {4, false, true, true, true, ChartMode::DateRange},
        {5, false, true, true, false, ChartMode::SelectedRecords},
        {200, false, true, true, false, ChartMode::SelectedRecords},
        {2, true, false, false, true, ChartMode::DateRange},  // a total summary: the date range only
        {4, true, false, false, true, ChartMode::DateRange},
    };
    for (const auto& c : cases) {
        const BarchartSelection selection(c.selected, c.totalSummary);
        SCOPED_TRACE(std::to_string(c.selected) + (c.totalSummary ? " of a total summary" : " rows"));
        EXPECT_EQ(selection.selectedRecordsEnabled(), c.selectedRecords);
        EXPECT_EQ(selection.firstEnabled(), c.first);
        EXPECT_EQ(selection.dateRangeEnabled(), c.dateRange);
        EXPECT_EQ(selection.mode, c.mode);
    }
}

TEST_F(BarchartSelectionTest, OnlyTheChosenModesControlsAreEnabled) {
    BarchartSelection selection(3, false);
    // The mode is a plain field, so assigning it is all it takes: the enabled answers follow its
    // present value, not the one set by the constructor.
    selection.mode = ChartMode::First;
    EXPECT_TRUE(selection.countEnabled());
    EXPECT_FALSE(selection.dateControlsEnabled());
    selection.mode = ChartMode::DateRange;
    EXPECT_FALSE(selection.countEnabled());
    EXPECT_TRUE(selection.dateControlsEnabled());
    selection.mode = ChartMode::SelectedRecords;
    EXPECT_FALSE(selection.countEnabled());
    EXPECT_FALSE(selection.dateControlsEnabled());
}

TEST_F(BarchartSelectionTest, DefaultsComeFromTheSettingsOrTodaysMonth) {
    BarchartSelection fresh(0, false);
    // No settings exist yet, so the dates span the month of today: 14 February 2024 gives the 1st
    // to the 29th.
    fresh.loadDefaults(today, DayMonthYear);
    EXPECT_EQ(fresh.count, 20);
    EXPECT_EQ(fresh.measure, ChartMeasure::Hits);
    EXPECT_EQ(fresh.from, "01/02/24");
    EXPECT_EQ(fresh.to, "29/02/24");

    writeNumber("BarchartRecordCount", 35);
    writeNumber("BarchartHitsBytes", 1);
    writeText("BarchartStartDate", "24/03/05");
    writeText("BarchartEndDate", "24/03/09");
    BarchartSelection stored(0, false);
    // The order passed here matches the stored texts, year first, so "24/03/05" comes back
    // unchanged and means 5 March 2024.
    stored.loadDefaults(today, YearMonthDay);
    EXPECT_EQ(stored.count, 35);
    EXPECT_EQ(stored.measure, ChartMeasure::Bytes);
    EXPECT_EQ(stored.from, "24/03/05");
    EXPECT_EQ(stored.to, "24/03/09");

    writeNumber("BarchartRecordCount", 5000);  // not a count the dialog would accept
    BarchartSelection outOfRange(0, false);
    outOfRange.loadDefaults(today, DayMonthYear);
    // A stored count outside the range falls back to the default of 20; it is not cut down to the
    // upper limit of 200.
    EXPECT_EQ(outOfRange.count, 20);
}

TEST_F(BarchartSelectionTest, PickingAMonthOrAYearFillsTheWholeMonth) {
    BarchartSelection selection(1, false);
    selection.chooseMonth(3, today, DayMonthYear);
    EXPECT_EQ(selection.year, 2024);  // the empty year picker takes this year
    EXPECT_EQ(selection.from, "01/03/24");
    EXPECT_EQ(selection.to, "31/03/24");

    // The month picked earlier is kept, and both texts are rewritten in the order given with this
    // call.
    selection.chooseYear(2004, today, MonthDayYear);  // "04" with "Mar"
    EXPECT_EQ(selection.month, 3);
    EXPECT_EQ(selection.from, "03/01/04");
    EXPECT_EQ(selection.to, "03/31/04");

    BarchartSelection yearFirst(1, false);
    yearFirst.chooseYear(2000, today, DayMonthYear);
    EXPECT_EQ(yearFirst.month, 2);  // the empty month picker takes this month
    // 2000 is divisible by 400 and so a leap year, unlike 1900; February has to end on the 29th
    // here.
    EXPECT_EQ(yearFirst.to, "29/02/00");
}

TEST_F(BarchartSelectionTest, TheYearListReachesThisYear) {
    // The list ends at 2020 at the earliest: 2014 still gives 2020, while a later today such as
    // 2026 extends it to its own year.
    EXPECT_EQ(BarchartSelection::lastYear(day(14, 2, 2014)), 2020);
    EXPECT_EQ(BarchartSelection::lastYear(day(30, 12, 2026)), 2026);
}

TEST_F(BarchartSelectionTest, OkChecksTheCountAndTheDatesOfItsMode) {
    using P = BarchartSelection::Problem;
    // Both limits of the count are tried from either side: 2 and 200 pass, 1 and 201 fail. In
    // DateRange, equal dates pass, and the order is judged by date and not by text: "01/01/25"
    // sorts before "31/12/24" as a string but is the later day.
    const struct {
        ChartMode mode;
        int count;
        std::string from, to;
        P problem;
    } cases[] = {
        {ChartMode::First, 2, "", "", P::None},
        {ChartMode::First, 200, "", "", P::None},
        {ChartMode::First, 1, "", "", P::CountOutOfRange},
        {ChartMode::First, 201, "01/03/24", "31/03/24", P::CountOutOfRange},
        {ChartMode::SelectedRecords, 20, "junk", "", P::None},
        {ChartMode::DateRange, 20, "01/03/24", "31/03/24", P::None},
        {ChartMode::DateRange, 20, "05/03/24", "05/03/24", P::None},
        {ChartMode::DateRange, 0, "01/03/24", "31/03/24", P::None},  // the count is not used here
        {ChartMode::DateRange, 20, "31/02/24", "31/03/24", P::InvalidDate},
        {ChartMode::DateRange, 20, "01/03/24", "", P::InvalidDate},
        {ChartMode::DateRange, 20, "March", "31/03/24", P::InvalidDate},
        {ChartMode::DateRange, 20, "02/03/24", "01/03/24", P::StartAfterEnd},
        {ChartMode::DateRange, 20, "01/01/25", "31/12/24", P::StartAfterEnd},
    };
    for (const auto& c : cases) {
        // Three selected rows in every case, so results differ only through the fields assigned
        // below.
        BarchartSelection selection(3, false);
        selection.mode = c.mode;
        selection.count = c.count;
        selection.from = c.from;
        selection.to = c.to;
        EXPECT_EQ(selection.check(DayMonthYear), c.problem) << c.count << " " << c.from << " - " << c.to;
    }
    EXPECT_EQ(BarchartSelection::message(P::InvalidDate), "Invalid Date");
    EXPECT_EQ(BarchartSelection::message(P::StartAfterEnd), "Start date is later than end date");
    EXPECT_EQ(BarchartSelection::message(P::CountOutOfRange), "Please enter an integer between 2 and 200.");
}

TEST_F(BarchartSelectionTest, StoringKeepsTheDatesOnlyOfADateRange) {
    BarchartSelection rows(6, false);
    rows.mode = ChartMode::SelectedRecords;
    rows.count = 12;
    rows.measure = ChartMeasure::Bytes;
    rows.from = "01/01/24";
    rows.to = "02/01/24";
    rows.store();
    EXPECT_EQ(storedNumber("BarchartRecordCount"), 12u);
    EXPECT_EQ(storedNumber("BarchartHitsBytes"), 1u);
    EXPECT_EQ(storedText("BarchartStartDate"), "<none>");

    // This second store works on the settings left by the first, which shows what is kept and what
    // is overwritten: the count of 12 survives, while the measure, left at its default of Hits,
    // replaces the stored 1 with 0.
    BarchartSelection range(2, false);
    range.mode = ChartMode::DateRange;
    range.count = 0;  // out of range: the stored count stays
    range.from = "01/03/24";
    range.to = "31/03/24";
    range.store();
    EXPECT_EQ(storedNumber("BarchartRecordCount"), 12u);
    EXPECT_EQ(storedNumber("BarchartHitsBytes"), 0u);
    EXPECT_EQ(storedText("BarchartStartDate"), "01/03/24");
    EXPECT_EQ(storedText("BarchartEndDate"), "31/03/24");
}

}  // namespace
}  // namespace trawlex::testing
