// Filter-set naming, deletion, the offered codes and the drill-down filter.
#include "filters/FilterRules.h"

#include "core/StatusText.h"
#include "views/DerivedColumns.h"
#include "views/ViewRecord.h"
#include "views/VisitorColumns.h"

namespace trawlex {

namespace {

std::vector<unsigned> codeRange(std::initializer_list<std::pair<unsigned, unsigned>> ranges) {
    std::vector<unsigned> codes;
    for (const auto& [first, last] : ranges) {
        // Both ends count: 200 to 206 gives seven codes.
        for (unsigned code = first; code <= last; ++code) codes.push_back(code);
    }
    return codes;
}

// The criterion of one drill-down column: its flag and its list in the copy,
// and the row's value for it.
struct Criterion {
    // Both pointers refer into the filter given to criterionOf, so a Criterion must be used while
    // that filter is alive and in place.
    bool* flag;
    std::vector<std::string>* texts;
    std::string (*value)(const ViewRecord&);
};

std::optional<Criterion> criterionOf(Filter& f, ColumnId column) {
    using C = ColumnId;
    using R = const ViewRecord&;
    // One table serves both as the test for a text criterion and as the way to reach it. Code is
    // absent because its list holds numbers, and Day, Week and Month because they become a date
    // range; drillDownFilter handles those itself.
    switch (column) {
        case C::IpAddress: return Criterion{&f.ipAddressFlag, &f.ipAddresses, [](R r) { return std::string(r.ipAddress()); }};
        case C::File: return Criterion{&f.includeFiles, &f.files, [](R r) { return r.file(); }};
        case C::Referrer: return Criterion{&f.referrerFlag, &f.referrers, [](R r) { return std::string(r.referrer()); }};
        case C::ReferrerDomain: return Criterion{&f.includeDomains, &f.domains, [](R r) { return r.referrerDomain(); }};
        case C::RequestType:
            return Criterion{&f.requestTypeFlag, &f.requestTypes, [](R r) { return std::string(r.requestType()); }};
        case C::UserAgent: return Criterion{&f.userAgentFlag, &f.userAgentTexts, [](R r) { return r.userAgent(); }};
        case C::SearchString:
            return Criterion{&f.searchStringFlag, &f.searchStringTexts, [](R r) { return r.searchString(); }};
        case C::EntryPage: return Criterion{&f.entryPageFlag, &f.entryPages, [](R r) { return r.entryPage(); }};
        case C::EntryReferrer:
            return Criterion{&f.entryReferrerFlag, &f.entryReferrers, [](R r) { return r.entryReferrer(); }};
        case C::EntryReferrerDomain:
            return Criterion{&f.entryReferrerDomainFlag, &f.entryReferrerDomains,
                             [](R r) { return r.entryReferrerDomain(); }};
        case C::EntryRequestType:
            return Criterion{&f.entryRequestTypeFlag, &f.entryRequestTypes, [](R r) { return r.entryRequestType(); }};
        case C::EntrySearchString:
            return Criterion{&f.entrySearchStringFlag, &f.entrySearchStrings,
                             [](R r) { return r.entrySearchString(); }};
        case C::ExitPage: return Criterion{&f.exitPageFlag, &f.exitPages, [](R r) { return r.exitPage(); }};
        case C::VirtualHost:
            return Criterion{&f.includeHosts, &f.virtualHosts, [](R r) { return std::string(r.virtualHost()); }};
        default: return std::nullopt;
    }
}

// Files, domains and codes share their list between an include and an
// exclude box; a drill-down includes.
void clearExcludeOf(Filter& f, ColumnId column) {
    // The shared list now holds the rows' values, so an exclude flag left on would turn those same
    // values into exclusions.
    if (column == ColumnId::File) f.excludeFiles = false;
    if (column == ColumnId::ReferrerDomain) f.excludeDomains = false;
    if (column == ColumnId::VirtualHost) f.excludeHosts = false;
}

// The days a row's Day, Week or Month stands for, first and last; false for
// any other column and for a row without a date.
bool daysOf(const ViewRecord& row, ColumnId column, Date& first, Date& last) {
    const Date date = row.timestamp().date;
    if (date.isNull()) return false;
    switch (column) {
        case ColumnId::Day: first = last = date; return true;
        case ColumnId::Week:
            // Stepping back needs a weekday counted from 0 on Monday: Wednesday 15 May 2024 gives
            // 2, so the week runs from 13 to 19 May.
            first = date.minusDays(mondayFirstWeekday(date));
            last = first.plusDays(6);
            return true;
        case ColumnId::Month:
            first.set(1, date.month(), date.year());
            // The last day depends on the year as well as the month: a row dated 10 February 2024
            // gives 1 to 29 February.
            last.set(Date::daysInMonth(date.month(), date.year()), date.month(), date.year());
            return true;
        default: return false;
    }
}

// A drill-down from rows of days, weeks or months keeps the hits from the
// first day of the earliest to the last day of the latest, within the date
// range the filter set already had. Hour and Weekday have no criterion.
void narrowToDays(Filter& f, const std::vector<ColumnId>& columns, const std::vector<const ViewRecord*>& rows) {
    bool found = false;
    Date first;
    Date last;
    for (const ViewRecord* row : rows) {
        if (row == nullptr) continue;
        for (ColumnId column : columns) {
            Date from;
            Date to;
            if (!daysOf(*row, column, from, to)) continue;
            // Until something is found, `first` and `last` are null dates and must not be
            // compared. With several date columns the widest span wins: Day and Month on a row of
            // 10 May give 1 to 31 May.
            if (!found || from < first) first = from;
            if (!found || last < to) last = to;
            found = true;
        }
    }
    // Without a dated row or a date column, the filter keeps the range it had.
    if (!found) return;
    DateTime start{first, Time()};
    DateTime end{last, Time()};
    end.time.set(23, 59, 59);
    // Tested before the flag is set below, as the stored start and end only count if a range was
    // already in force. A range of 5 to 20 May with a Month row for May stays 5 to 20 May.
    if (f.dateRange) {
        if (start < f.start) start = f.start;
        if (f.end < end) end = f.end;
    }
    f.dateRange = true;
    f.start = start;
    f.end = end;
}

}  // namespace

std::string nameUsedText(const std::string& name) { return "The name " + name + " has already been used"; }

std::string deleteFilterQuestion(const std::string& name) { return "Delete " + name; }

bool filterNameUsed(const std::vector<FilterPtr>& sets, const std::string& name) {
    for (const FilterPtr& set : sets) {
        if (set && set->name == name) return true;
    }
    return false;
}

std::optional<std::string> filterNameRefusal(const std::vector<FilterPtr>& sets, const std::string& name) {
    // Also true for the empty name. Blanks are only looked for, not trimmed, so "General " and
    // "General" count as different names.
    if (name.find_first_not_of(" \t") == std::string::npos) return std::string(EmptyFilterNameText);
    if (filterNameUsed(sets, name)) return nameUsedText(name);
    return std::nullopt;
}

std::optional<std::string> deleteFilterRefusal(const std::vector<FilterPtr>& sets) {
    // An empty list is refused as well.
    if (sets.size() <= 1) return std::string(LastFilterText);
    return std::nullopt;
}

const std::vector<unsigned>& offeredCodes() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::vector<unsigned> codes = codeRange({{200, 206}, {300, 307}, {400, 417}, {500, 505}});
    return codes;
}

std::string codeChoiceText(unsigned code) {
    // The switch is read on each call, so texts made earlier do not follow a later change.
    return showTextCodes ? std::to_string(code) + " " + statusText(code) : std::to_string(code);
}

std::string hostChoiceText(const std::string& host) { return host.empty() ? std::string(NoHostText) : host; }

bool isDrillDownColumn(ColumnId column) {
    // criterionOf needs a filter to point into; here only the presence of a result matters, and
    // the scratch set is thrown away.
    Filter scratch;
    return column == ColumnId::Code || column == ColumnId::Day || column == ColumnId::Week ||
           column == ColumnId::Month || criterionOf(scratch, column).has_value();
}

Filter drillDownFilter(const Filter& current, const std::vector<ColumnId>& columns,
                       const std::vector<const ViewRecord*>& rows) {
    Filter f = current;
    // Criteria that had no effect under All would start to count once it is cleared, so they are
    // switched off with it. This comes before narrowToDays, which would otherwise narrow to a
    // hidden date range.
    if (f.all) {
        f.all = f.dateRange = false;
        f.includeCodes = f.excludeCodes = false;
        f.includeDomains = f.excludeDomains = false;
        f.excludeImages = false;
    }
    // Lists are emptied in a pass of their own; done inside the row loop, each row would wipe the
    // values of the one before.
    for (ColumnId column : columns) {
        if (isVisitorColumn(column)) {
            const auto d = static_cast<std::size_t>(dimensionOf(column));
            // A flag set with an empty list makes VisitorCriteria::passes reject every record, so
            // what gets through depends on the texts added from the rows below.
            f.visitors.drillDown[d] = true;
            f.visitors.drillTexts[d].clear();
        } else if (column == ColumnId::Code) {
            f.codes.clear();
            f.includeCodes = true;
            f.excludeCodes = false;
        } else if (auto criterion = criterionOf(f, column)) {
            criterion->texts->clear();
            *criterion->flag = true;
            clearExcludeOf(f, column);
        }
    }
    for (const ViewRecord* row : rows) {
        if (row == nullptr) continue;
        for (ColumnId column : columns) {
            if (isVisitorColumn(column)) {
                // These texts are later compared exactly, case included, with the visitor cache's
                // text for the same dimension.
                f.visitors.drillTexts[static_cast<std::size_t>(dimensionOf(column))].push_back(
                    row->columnText(column));
            } else if (column == ColumnId::Code) {
                f.codes.push_back(row->code());
            } else if (auto criterion = criterionOf(f, column)) {
                // Rows that share a value add it once each; repeats are not removed here.
                criterion->texts->push_back(criterion->value(*row));
            }
        }
    }
    narrowToDays(f, columns, rows);
    // Sorting has to wait until the last value is appended, since the lists are filled in row
    // order.
    f.prepare();
    return f;
}

}  // namespace trawlex
