// The rules of the Barchart Selector dialog, without the dialog: which ways
// of charting the selection allows, what the dialog starts with, how the
// month and year pickers fill the dates, what OK accepts and what it stores.
#pragma once

#include <cstddef>
#include <string>

#include "charts/ChartMeasure.h"
#include "core/Date.h"

namespace trawlex {

enum class ChartMode : int {
    SelectedRecords = 0,  // one bar per selected row
    First = 1,            // one bar per row of the first n
    DateRange = 2,        // one group per day, one series per selected row
};

class BarchartSelection {
public:
    static constexpr int FewestRows = 2;
    static constexpr int MostRows = 200;
    // The year list runs from "00" to "20", and on to this year once it is later.
    static constexpr int FirstYear = 2000;
    static int lastYear(Date today);

    BarchartSelection(std::size_t selectedRows, bool totalSummary);

    bool selectedRecordsEnabled() const;
    bool firstEnabled() const;
    bool dateRangeEnabled() const;
    // The month, year and date boxes belong to the date range, the count to "First".
    bool dateControlsEnabled() const { return mode == ChartMode::DateRange; }
    bool countEnabled() const { return mode == ChartMode::First; }

    // The count (when it lies in range) and measure from the settings; the
    // dates from the settings or, when absent, the first and last day of
    // today's month.
    void loadDefaults(Date today, int dateOrder);

    // A month (1-12) or year (2000-2020) picked: the other picker takes today's
    // when it is empty, and the dates become that month's first and last day.
    void chooseMonth(int month, Date today, int dateOrder);
    void chooseYear(int year, Date today, int dateOrder);

    enum class Problem { None, CountOutOfRange, InvalidDate, StartAfterEnd };
    // What OK finds wrong, in the order the dialog checks it. The count is
    // checked where it is used, in the "First" mode; elsewhere a count out of
    // range is left out of the stored settings instead.
    Problem check(int dateOrder) const;
    // The message the dialog shows for a problem.
    static std::string message(Problem problem);
    // After a check without problems: the count and measure, and in the date
    // range mode the two date texts.
    void store() const;

    // The dates as the check parses them (null when invalid).
    Date fromDate(int dateOrder) const;
    Date toDate(int dateOrder) const;

    ChartMode mode = ChartMode::First;
    int count = 20;
    ChartMeasure measure = ChartMeasure::Hits;
    int month = 0;  // 0 while the month picker is empty
    int year = 0;   // 0 while the year picker is empty
    std::string from;
    std::string to;

private:
    void fillMonth(int dateOrder);

    std::size_t selected;
    bool totalSummary;
};

}  // namespace trawlex
