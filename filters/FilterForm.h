// What the filter dialog's controls hold, without the window: the sixteen
// check boxes with their cascade, the month and year pickers, the From and
// To texts, the selections of the four lists, the country texts and the
// agent-class boxes, and the checks that run before they are copied into a
// filter set.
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
    ExcludeCrawlers,
    CrawlersOnly,
    IncludeHosts,
    ExcludeHosts,
};
inline constexpr int FilterBoxCount = 16;
// Person, Crawler, AI Crawler, Tool, Unknown: the agent classes in their order.
inline constexpr int AgentClassCount = 5;

inline constexpr const char* InvalidDateText = "Invalid Date";
inline constexpr const char* StartAfterEndText = "Start date is later than end date";
inline constexpr const char* NoFilesText = "No Files selected";
inline constexpr const char* NoDomainsText = "No domains selected";
inline constexpr const char* NoCodesText = "No HTTP codes selected";
inline constexpr const char* NoHostsText = "No virtual hosts selected";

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
    bool hostsEnabled() const { return checked(FilterBox::IncludeHosts) || checked(FilterBox::ExcludeHosts); }

    // An agent-class box of the include row or the exclude row: checking one
    // clears All and the same class in the other row.
    bool classChecked(bool include, int agentClass) const;
    void clickClass(bool include, int agentClass, bool on);
    // Sets one class box as it is, without the cascade (reading the controls).
    void setClass(bool include, int agentClass, bool on);
    // A country text typed: one that names a country clears All, as
    // checking a box does.
    void typeCountries(bool include, const std::string& text);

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

    // Shows a set: boxes from its flags, its dates in From and To, as
    // selected the entries of its lists that the offered lists hold, its
    // countries as texts ("DE, FR") and its agent classes as boxes.
    void show(const Filter& filter, const std::vector<std::string>& offeredFiles,
              const std::vector<std::string>& offeredDomains, int dateOrder,
              const std::vector<std::string>& offeredHosts = {});
    // Checks the controls and, when they pass, copies them into the set and
    // prepares it; otherwise says why and leaves the set as it was.
    std::optional<std::string> applyTo(Filter& filter, int dateOrder) const;

    std::string from;
    std::string to;
    std::vector<std::string> files;
    std::vector<std::string> domains;
    std::vector<unsigned> codes;
    std::vector<std::string> hosts;
    std::string includeCountries;  // comma-separated, as typed
    std::string excludeCountries;

private:
    void fillRange(int dateOrder);

    std::array<bool, FilterBoxCount> boxes{};
    std::array<bool, AgentClassCount> includeClasses{};
    std::array<bool, AgentClassCount> excludeClasses{};
    int pickedMonth = 0;
    int pickedYear = 0;
};

}  // namespace trawlex
