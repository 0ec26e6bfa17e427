// What the filter dialog's controls hold, without the window: the twelve
// check boxes with their cascade, the month and year pickers, the From and
// To texts and the selections of the three lists, and the checks that run
// before they are copied into a filter set.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "filters/Filter.h"

namespace trawlex {

enum class FilterBox : int {
    All,
    IncludeFiles,
    ExcludeFiles,
    IncludeCodes,
    ExcludeCodes,
    IncludeDomains,
    ExcludeDomains,
    ExcludeImages,
    FilesOnly,
    PagesOnly,
    SearchEngineOnly,
    DateRange,
};
inline constexpr int FilterBoxCount = 12;

inline constexpr const char* InvalidDateText = "Invalid Date";
inline constexpr const char* StartAfterEndText = "Start date is later than end date";
inline constexpr const char* NoFilesText = "No Files selected";
inline constexpr const char* NoDomainsText = "No domains selected";
inline constexpr const char* NoCodesText = "No HTTP codes selected";

// The From and To boxes hold dates in this layout: two-digit year, month and
// day numbers, in the date order of the options.
inline constexpr unsigned FilterDateFlags = YearShort | MonthNumber | DayNumber;

class FilterForm {
public:
    bool checked(FilterBox box) const { return boxes[static_cast<std::size_t>(box)]; }
    void set(FilterBox box, bool on) { boxes[static_cast<std::size_t>(box)] = on; }
    // A click that leaves the box `on`: checking a box clears the boxes it
    // contradicts; clearing one clears nothing else.
    void click(FilterBox box, bool on);

    bool filesEnabled() const { return checked(FilterBox::IncludeFiles) || checked(FilterBox::ExcludeFiles); }
    bool domainsEnabled() const { return checked(FilterBox::IncludeDomains) || checked(FilterBox::ExcludeDomains); }
    bool codesEnabled() const { return checked(FilterBox::IncludeCodes) || checked(FilterBox::ExcludeCodes); }
    bool datesEnabled() const { return checked(FilterBox::DateRange); }

    // The pickers fill From and To with the chosen month; the one not yet
    // chosen takes today's month or year.
    void chooseMonth(int month, Date today, int dateOrder);
    void chooseYear(int fullYear, Date today, int dateOrder);
    // 0 while no month is shown, else 1-12.
    int month() const { return pickedMonth; }
    // 0 while no year is shown, else the full year.
    int year() const { return pickedYear; }
    // The years the year list offers: 2000 up to the later of 2020 and today's
    // year, as two-digit texts.
    static std::vector<std::string> yearChoices(Date today);

    // Shows a set: boxes from its flags, its dates in From and To, and as
    // selected the entries of its lists that the offered lists hold.
    void show(const Filter& filter, const std::vector<std::string>& offeredFiles,
              const std::vector<std::string>& offeredDomains, int dateOrder);
    // Checks the controls and, when they pass, copies them into the set and
    // prepares it; otherwise says why and leaves the set as it was.
    std::optional<std::string> applyTo(Filter& filter, int dateOrder) const;

    std::string from;
    std::string to;
    std::vector<std::string> files;
    std::vector<std::string> domains;
    std::vector<unsigned> codes;

private:
    void fillRange(int dateOrder);

    std::array<bool, FilterBoxCount> boxes{};
    int pickedMonth = 0;
    int pickedYear = 0;
};

}  // namespace trawlex
