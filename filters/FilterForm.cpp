// The filter dialog's rules over the contents of its controls.
#include "filters/FilterForm.h"

#include <algorithm>

#include "filters/FilterRules.h"

namespace trawlex {

namespace {

using B = FilterBox;

// The boxes a checked box clears.
std::vector<FilterBox> clearedBy(FilterBox box) {
    switch (box) {
        case B::All:
            // The code boxes keep their state: they only count once All is cleared.
            return {B::IncludeFiles, B::ExcludeFiles, B::IncludeDomains, B::ExcludeDomains, B::DateRange,
                    B::ExcludeImages, B::FilesOnly, B::PagesOnly, B::SearchEngineOnly};
        case B::IncludeFiles: return {B::All, B::ExcludeFiles};
        case B::ExcludeFiles: return {B::All, B::IncludeFiles};
        case B::IncludeDomains: return {B::All, B::ExcludeDomains};
        case B::ExcludeDomains: return {B::All, B::IncludeDomains};
        case B::IncludeCodes: return {B::All, B::ExcludeCodes};
        case B::ExcludeCodes: return {B::All, B::IncludeCodes};
        default: return {B::All};
    }
}

template <typename T>
std::vector<T> offeredOf(const std::vector<T>& offered, const std::vector<T>& wanted) {
    std::vector<T> kept;
    for (const T& item : offered) {
        if (std::find(wanted.begin(), wanted.end(), item) != wanted.end()) kept.push_back(item);
    }
    return kept;
}

// The flags of a set in the order of FilterBox.
std::array<bool*, FilterBoxCount> flagsOf(Filter& f) {
    return {&f.all,         &f.includeFiles,   &f.excludeFiles,  &f.includeCodes,
            &f.excludeCodes, &f.includeDomains, &f.excludeDomains, &f.excludeImages,
            &f.filesOnly,   &f.pagesOnly,      &f.searchEngineOnly, &f.dateRange};
}

// An empty or unreadable text gives the null date.
Date readDate(const std::string& text, int dateOrder) {
    Date date;
    if (!date.parseTyped(text, dateOrder)) return Date();
    return date;
}

}  // namespace

void FilterForm::click(FilterBox box, bool on) {
    set(box, on);
    if (!on) return;
    for (FilterBox cleared : clearedBy(box)) set(cleared, false);
}

void FilterForm::chooseMonth(int month, Date today, int dateOrder) {
    if (month < 1 || month > 12) return;
    pickedMonth = month;
    if (pickedYear == 0) pickedYear = today.year();
    fillRange(dateOrder);
}

void FilterForm::chooseYear(int fullYear, Date today, int dateOrder) {
    if (!Date::isValid(1, 1, fullYear - Date::YearBase)) return;
    pickedYear = fullYear;
    if (pickedMonth == 0) pickedMonth = today.month();
    fillRange(dateOrder);
}

void FilterForm::fillRange(int dateOrder) {
    Date first;
    if (!first.set(1, pickedMonth, pickedYear)) return;
    Date last = first;
    last.addMonths(1);
    last.subtractDays(1);
    from = first.format(FilterDateFlags, dateOrder);
    to = last.format(FilterDateFlags, dateOrder);
}

std::vector<std::string> FilterForm::yearChoices(Date today) {
    const int lastYear = std::max(2020, today.isNull() ? 2020 : today.year());
    std::vector<std::string> texts;
    for (int year = Date::YearBase; year <= lastYear; ++year) {
        Date date;
        date.set(1, 1, year);
        texts.push_back(date.format(YearShort, DayMonthYear));
    }
    return texts;
}

void FilterForm::show(const Filter& filter, const std::vector<std::string>& offeredFiles,
                      const std::vector<std::string>& offeredDomains, int dateOrder) {
    Filter copy = filter;
    const auto flags = flagsOf(copy);
    for (int i = 0; i < FilterBoxCount; ++i) boxes[static_cast<std::size_t>(i)] = *flags[static_cast<std::size_t>(i)];
    from = filter.start.date.isNull() ? std::string() : filter.start.date.format(FilterDateFlags, dateOrder);
    to = filter.end.date.isNull() ? std::string() : filter.end.date.format(FilterDateFlags, dateOrder);
    files = offeredOf(offeredFiles, filter.files);
    domains = offeredOf(offeredDomains, filter.domains);
    codes = offeredOf(offeredCodes(), filter.codes);
    pickedMonth = 0;
    pickedYear = 0;
}

std::optional<std::string> FilterForm::applyTo(Filter& filter, int dateOrder) const {
    const Date start = readDate(from, dateOrder);
    const Date end = readDate(to, dateOrder);
    if (checked(B::DateRange)) {
        if (start.isNull() || end.isNull()) return std::string(InvalidDateText);
        if (end < start) return std::string(StartAfterEndText);
    }
    if (filesEnabled() && files.empty()) return std::string(NoFilesText);
    if (domainsEnabled() && domains.empty()) return std::string(NoDomainsText);
    if (codesEnabled() && codes.empty()) return std::string(NoCodesText);

    const auto flags = flagsOf(filter);
    for (int i = 0; i < FilterBoxCount; ++i) *flags[static_cast<std::size_t>(i)] = boxes[static_cast<std::size_t>(i)];
    filter.start = DateTime{start, Time()};
    filter.end = DateTime{end, Time()};
    filter.end.time.set(23, 59, 59);
    filter.files = files;
    filter.domains = domains;
    filter.codes = codes;
    filter.prepare();
    return std::nullopt;
}

}  // namespace trawlex
