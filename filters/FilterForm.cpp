// The filter dialog's rules over the contents of its controls.
#include "filters/FilterForm.h"

#include <algorithm>

#include "filters/FilterRules.h"

namespace trawlex {

namespace {

using B = FilterBox;

// The boxes a checked box clears.
std::vector<FilterBox> clearedBy(FilterBox box) {
    // Boxes that come in include and exclude pairs clear each other, since both halves of a pair
    // read the same list in the set.
    switch (box) {
        case B::All:
            // The code boxes keep their state: they only count once All is cleared.
            return {B::IncludeFiles, B::ExcludeFiles, B::IncludeDomains, B::ExcludeDomains, B::DateRange,
                    B::ExcludeImages, B::FilesOnly, B::PagesOnly, B::SearchEngineOnly, B::ExcludeCrawlers,
                    B::CrawlersOnly, B::IncludeHosts, B::ExcludeHosts};
        case B::IncludeFiles: return {B::All, B::ExcludeFiles};
        case B::ExcludeFiles: return {B::All, B::IncludeFiles};
        case B::IncludeDomains: return {B::All, B::ExcludeDomains};
        case B::ExcludeDomains: return {B::All, B::IncludeDomains};
        case B::IncludeCodes: return {B::All, B::ExcludeCodes};
        case B::ExcludeCodes: return {B::All, B::IncludeCodes};
        // With both crawler boxes on, VisitorCriteria::passes would reject crawlers under one and
        // all other agents under the other, so no record could pass.
        case B::ExcludeCrawlers: return {B::All, B::CrawlersOnly};
        case B::CrawlersOnly: return {B::All, B::ExcludeCrawlers};
        case B::IncludeHosts: return {B::All, B::ExcludeHosts};
        case B::ExcludeHosts: return {B::All, B::IncludeHosts};
        // The remaining boxes have no opposite and can be combined freely; they only rule out All.
        default: return {B::All};
    }
}

// The result follows the order of `offered`, whatever the order of `wanted`: offered 200, 404, 500
// with wanted 500, 200, 999 gives 200, 500. T is deduced from both lists, so their element types
// must be identical.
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
    // Position is the only link between a box and its flag: a value inserted into FilterBox needs
    // its pointer at the same place here. The pointers refer into `f` and must not outlive it.
    return {&f.all,         &f.includeFiles,   &f.excludeFiles,  &f.includeCodes,
            &f.excludeCodes, &f.includeDomains, &f.excludeDomains, &f.excludeImages,
            &f.filesOnly,   &f.pagesOnly,      &f.searchEngineOnly, &f.dateRange,
            &f.visitors.excludeCrawlers, &f.visitors.crawlersOnly, &f.includeHosts, &f.excludeHosts};
}

// The offered entries first, in their order, then those of the set that are
// not offered, so that showing a set never loses what it holds.
std::vector<std::string> offeredThenOwn(const std::vector<std::string>& offered,
                                        const std::vector<std::string>& wanted) {
    std::vector<std::string> kept = offeredOf(offered, wanted);
    for (const std::string& item : wanted) {
        // Searching `kept` rather than `offered` also drops repeats within `wanted`. Offered a, b
        // with wanted c, b, c gives b, c.
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    }
    return kept;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// "DE, FR ,, Private network" gives DE, FR and Private network.
std::vector<std::string> countriesOf(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last piece has no comma after it, so npos is cut to the text's length; `start` then
        // becomes one more than the length and ends the loop. "DE, FR" is read with commas at 2
        // and 6, and stops at 7.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string item = text.substr(start, comma - start);
        const auto first = item.find_first_not_of(" \t");
        // Blank pieces are dropped here. A piece with any other character has a last one too, so
        // the length is well defined: " FR " has first 1 and last 2, giving 2 characters.
        if (first != std::string::npos) items.push_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
        start = comma + 1;
    }
    return items;
}

void showClasses(const std::vector<AgentClass>& classes, std::array<bool, AgentClassCount>& boxes) {
    boxes.fill(false);
    for (AgentClass c : classes) {
        const auto i = static_cast<std::size_t>(c);
        // The cast turns a negative class value into a huge index, so this one test skips values
        // out of range at either end.
        if (i < boxes.size()) boxes[i] = true;
    }
}

std::vector<AgentClass> classesOf(const std::array<bool, AgentClassCount>& boxes) {
    std::vector<AgentClass> classes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The box index is the enum value itself, the reverse of showClasses, so the classes come
        // out in ascending order.
        if (boxes[i]) classes.push_back(static_cast<AgentClass>(i));
    }
    return classes;
}

// An empty or unreadable text gives the null date.
Date readDate(const std::string& text, int dateOrder) {
    Date date;
    // A fresh Date is returned so that the result does not depend on what a failed parse left in
    // `date`.
    if (!date.parseTyped(text, dateOrder)) return Date();
    return date;
}

}  // namespace

void FilterForm::click(FilterBox box, bool on) {
    set(box, on);
    if (!on) return;
    // Uses set, not click, so the clearing does not cascade further. No box is in its own list, so
    // the one just checked stays on.
    for (FilterBox cleared : clearedBy(box)) set(cleared, false);
}

bool FilterForm::classChecked(bool include, int agentClass) const {
    if (agentClass < 0 || agentClass >= AgentClassCount) return false;
    return (include ? includeClasses : excludeClasses)[static_cast<std::size_t>(agentClass)];
}

void FilterForm::clickClass(bool include, int agentClass, bool on) {
    if (agentClass < 0 || agentClass >= AgentClassCount) return;
    const auto i = static_cast<std::size_t>(agentClass);
    (include ? includeClasses : excludeClasses)[i] = on;
    // Past this point the class is checked, and the same class in the other row would contradict
    // it.
    if (!on) return;
    (include ? excludeClasses : includeClasses)[i] = false;
    set(B::All, false);
}

void FilterForm::setClass(bool include, int agentClass, bool on) {
    if (agentClass < 0 || agentClass >= AgentClassCount) return;
    (include ? includeClasses : excludeClasses)[static_cast<std::size_t>(agentClass)] = on;
}

void FilterForm::typeCountries(bool include, const std::string& text) {
    (include ? includeCountries : excludeCountries) = text;
    // Parsed as applyTo parses it, so a text of only commas and blanks names no country and leaves
    // All alone.
    if (!countriesOf(text).empty()) set(B::All, false);
}

void FilterForm::chooseMonth(int month, Date today, int dateOrder) {
    if (month < 1 || month > 12) return;
    pickedMonth = month;
    // Zero means no year was picked yet. Month 2 chosen first on a day in March 2024 gives 1 to 29
    // February 2024.
    if (pickedYear == 0) pickedYear = today.year();
    fillRange(dateOrder);
}

void FilterForm::chooseYear(int fullYear, Date today, int dateOrder) {
    // isValid takes the year as an offset from YearBase, so 2024 is tested as 24. A refused year
    // leaves the pickers and both texts unchanged.
    if (!Date::isValid(1, 1, fullYear - Date::YearBase)) return;
    pickedYear = fullYear;
    if (pickedMonth == 0) pickedMonth = today.month();
    fillRange(dateOrder);
}

void FilterForm::fillRange(int dateOrder) {
    Date first;
    if (!first.set(1, pickedMonth, pickedYear)) return;
    Date last = first;
    // One month on and one day back finds the month's end without knowing its length: 1 February
    // 2024 becomes 1 March, then 29 February.
    last.addMonths(1);
    last.subtractDays(1);
    from = first.format(FilterDateFlags, dateOrder);
    to = last.format(FilterDateFlags, dateOrder);
}

std::vector<std::string> FilterForm::yearChoices(Date today) {
    // A null date has no usable year, so the list then ends at 2020. The entry at index i stands
    // for YearBase + i.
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
                      const std::vector<std::string>& offeredDomains, int dateOrder,
                      const std::vector<std::string>& offeredHosts) {
    // flagsOf needs a set it may write to, hence the copy; its flags are only read.
    Filter copy = filter;
    const auto flags = flagsOf(copy);
    for (int i = 0; i < FilterBoxCount; ++i) boxes[static_cast<std::size_t>(i)] = *flags[static_cast<std::size_t>(i)];
    from = filter.start.date.isNull() ? std::string() : filter.start.date.format(FilterDateFlags, dateOrder);
    to = filter.end.date.isNull() ? std::string() : filter.end.date.format(FilterDateFlags, dateOrder);
    // Files, domains and codes that are not offered are left out of the selection, while hosts
    // keep theirs.
    files = offeredOf(offeredFiles, filter.files);
    domains = offeredOf(offeredDomains, filter.domains);
    codes = offeredOf(offeredCodes(), filter.codes);
    hosts = offeredThenOwn(offeredHosts, filter.virtualHosts);
    includeCountries = joined(filter.visitors.includeCountries);
    excludeCountries = joined(filter.visitors.excludeCountries);
    showClasses(filter.visitors.includeClasses, includeClasses);
    showClasses(filter.visitors.excludeClasses, excludeClasses);
    // The set's range need not be a whole month, so the pickers show nothing until one is chosen.
    pickedMonth = 0;
    pickedYear = 0;
}

std::optional<std::string> FilterForm::applyTo(Filter& filter, int dateOrder) const {
    // Both dates are read even with DateRange off, but only tested when it is on; an unreadable
    // text is then stored as a null date.
    const Date start = readDate(from, dateOrder);
    const Date end = readDate(to, dateOrder);
    if (checked(B::DateRange)) {
        if (start.isNull() || end.isNull()) return std::string(InvalidDateText);
        // Equal dates pass and give a range of one day.
        if (end < start) return std::string(StartAfterEndText);
    }
    // Every check comes before the first write, which is what leaves the set untouched on a
    // refusal. Only the first failure is reported.
    if (filesEnabled() && files.empty()) return std::string(NoFilesText);
    if (domainsEnabled() && domains.empty()) return std::string(NoDomainsText);
    if (codesEnabled() && codes.empty()) return std::string(NoCodesText);
    if (hostsEnabled() && hosts.empty()) return std::string(NoHostsText);

    const auto flags = flagsOf(filter);
    for (int i = 0; i < FilterBoxCount; ++i) *flags[static_cast<std::size_t>(i)] = boxes[static_cast<std::size_t>(i)];
    filter.start = DateTime{start, Time()};
    filter.end = DateTime{end, Time()};
    // The end moves to the last second so that hits during the To day still fall within the range.
    filter.end.time.set(23, 59, 59);
    filter.files = files;
    filter.domains = domains;
    filter.codes = codes;
    // The host list counts only under its boxes; without them none is kept,
    // so a set that does not use hosts stays one a 1.04 file can hold.
    filter.virtualHosts = hostsEnabled() ? hosts : std::vector<std::string>();
    filter.visitors.includeCountries = countriesOf(includeCountries);
    filter.visitors.excludeCountries = countriesOf(excludeCountries);
    filter.visitors.includeClasses = classesOf(includeClasses);
    filter.visitors.excludeClasses = classesOf(excludeClasses);
    // The lists arrive in the order of the controls, and passes needs them sorted, so this must
    // follow the last assignment.
    filter.prepare();
    return std::nullopt;
}

}  // namespace trawlex
