/*
 * Offers the filter criteria as command-line options and turns the ones given into a Filter.
 * addFilterCriteriaOptions ties each option to a field of FilterCriteriaArgs and keeps its pointer
 * there, from which anyCriterionGiven and unsavedCriterion tell after parsing what was typed. A
 * caller takes a starting filter from criteriaBase and passes it to applyCriteria. There a given
 * list or date range replaces the filter's own, while check boxes can only be turned on.
 */
#include "cli/FilterOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/DateRange.h"
#include "cli/ValueLists.h"
#include "filters/FilterRules.h"

namespace trawlex::cli {

namespace {

const char* const Group = "Filter criteria (a filter of their own, or added to --filter's set)";

CLI::Option* addList(CLI::App& command, FilterCriteriaArgs& a, const char* name, std::vector<std::string>& values,
                     const char* what, const char* typeName = "LIST") {
    CLI::Option* option = addListOption(command, name, values, what, typeName)->group(Group);
    // Without this entry anyCriterionGiven would not notice the option, and a set made with it
    // alone would be built as if no criteria were given.
    a.options.push_back(option);
    return option;
}

void addFlag(CLI::App& command, FilterCriteriaArgs& a, const char* name, bool& value, const char* what) {
    a.options.push_back(command.add_flag(name, value, what)->group(Group));
}

uint32_t parsedCode(const std::string& text, const char* option) {
    uint32_t code = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), code);
    // from_chars stops at the first character that is no digit, so "404x" yields 404 with the
    // pointer short of the end and is refused. "-1" fails because the type is unsigned, and a
    // number too large for it sets the error code. The last test limits what remains to 0 to 999.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || code > 999) {
        throw usageError(std::string(option) + ": '" + text + "' is not an HTTP status code (e.g. 404)");
    }
    return code;
}

// The include and exclude boxes of one shared list.
struct SharedList {
    const char* includeName;
    const char* excludeName;
    const std::vector<std::string>* include;
    const std::vector<std::string>* exclude;
};

// Which of the pair was given: +1 include, -1 exclude, 0 neither.
int givenSide(const SharedList& list) {
    // The two options fill one list in the Filter, with a flag for each meaning, so both cannot
    // hold at once.
    if (!list.include->empty() && !list.exclude->empty()) {
        throw usageError(std::string(list.includeName) + " and " + list.excludeName +
                         " cannot be given together: they share one list");
    }
    return list.include->empty() ? (list.exclude->empty() ? 0 : -1) : 1;
}

// Side 0 leaves the flags and the list as they were, so a named set keeps its own. Otherwise the
// list is replaced, not merged: a set that includes /a, given --exclude-files /b, ends up
// excluding /b and no longer mentions /a.
template <typename Values>
void setSharedList(int side, bool& include, bool& exclude, Values& target, Values values) {
    if (side == 0) return;
    include = side > 0;
    exclude = side < 0;
    target = std::move(values);
}

// An option not given leaves the filter's flag and list alone; a given one switches the flag on
// and replaces the list.
void setDrillDown(const std::vector<std::string>& given, bool& flag, std::vector<std::string>& list) {
    if (given.empty()) return;
    flag = true;
    list = splitValueList(given);
}

std::vector<AgentClass> parsedClasses(const std::vector<std::string>& given, const char* option) {
    std::vector<AgentClass> classes;
    for (const std::string& text : splitTrimmedList(given)) {
        AgentClass c{};
        // One unknown name refuses the whole option, so a misspelt class cannot silently widen or
        // narrow the filter.
        if (!agentClassFromName(text, c)) {
            throw usageError(std::string(option) + ": '" + text +
                             "' is not an agent class (Person, Crawler, AI Crawler, Tool, Unknown)");
        }
        classes.push_back(c);
    }
    return classes;
}

void applyVisitorCriteria(const FilterCriteriaArgs& a, VisitorCriteria& v) {
    if (a.excludeCrawlers && a.crawlersOnly)
        throw usageError("--exclude-crawlers and --crawlers-only cannot be given together");
    // Joined with "or", since an absent option reads as false and would otherwise clear a box that
    // the named set has ticked.
    v.excludeCrawlers = v.excludeCrawlers || a.excludeCrawlers;
    v.crawlersOnly = v.crawlersOnly || a.crawlersOnly;
    // Countries and agent classes have a separate list for each side, so including and excluding
    // may be given together, and each option replaces only its own list.
    if (!a.includeCountries.empty()) v.includeCountries = splitTrimmedList(a.includeCountries);
    if (!a.excludeCountries.empty()) v.excludeCountries = splitTrimmedList(a.excludeCountries);
    if (!a.includeClasses.empty()) v.includeClasses = parsedClasses(a.includeClasses, "--include-agent-classes");
    if (!a.excludeClasses.empty()) v.excludeClasses = parsedClasses(a.excludeClasses, "--exclude-agent-classes");
}

}  // namespace

// The options belong to `command`, and `a` keeps plain pointers to them while they refer to its
// fields, so both must stay alive and in place through parsing and after. The pointer list is only
// appended to, so one FilterCriteriaArgs serves one command.
void addFilterCriteriaOptions(CLI::App& command, FilterCriteriaArgs& a) {
    a.fromOption = command.add_option("--from", a.from, "Hits from this day (and time: \"dd/mm/yy hh:mm\", \"yyyy-mm-ddThh:mm\") on")
                       ->type_name("DATE[ TIME]")
                       ->group(Group);
    a.toOption = command.add_option("--to", a.to, "Hits up to the end of this day (or up to this time)")
                     ->type_name("DATE[ TIME]")
                     ->group(Group);
    a.options.push_back(a.fromOption);
    a.options.push_back(a.toOption);
    addList(command, a, "--include-files", a.includeFiles, "Only hits of these files (e.g. /index.html,/about/)");
    addList(command, a, "--exclude-files", a.excludeFiles, "No hits of these files");
    addList(command, a, "--include-domains", a.includeDomains, "Only hits referred from these domains");
    addList(command, a, "--exclude-domains", a.excludeDomains, "No hits referred from these domains");
    addList(command, a, "--include-codes", a.includeCodes, "Only hits with these status codes (e.g. 404,500)",
            "CODES");
    addList(command, a, "--exclude-codes", a.excludeCodes, "No hits with these status codes", "CODES");
    addFlag(command, a, "--exclude-images", a.excludeImages, "No hits of images (see --image-extensions)");
    addFlag(command, a, "--files-only", a.filesOnly, "Only hits answered 200 OK");
    addFlag(command, a, "--pages-only", a.pagesOnly, "Only hits of pages (see --page-extensions)");
    addFlag(command, a, "--search-engine-only", a.searchEngineOnly, "Only hits referred by a search engine");
    // Marks where the drill-down options begin. An index is kept because adding options may
    // reallocate the vector and invalidate an iterator.
    const std::size_t firstDrillDown = a.options.size();
    addList(command, a, "--client-address", a.clientAddresses, "Only hits from these client addresses");
    addList(command, a, "--referrer", a.referrers, "Only hits with these referrers");
    addList(command, a, "--request-type", a.requestTypes, "Only hits with these request types (e.g. GET)");
    addList(command, a, "--user-agent", a.userAgents, "Only hits with these user agents (a comma inside one: \\,)");
    addList(command, a, "--search-string", a.searchStrings, "Only hits with these search strings");
    addList(command, a, "--entry-page", a.entryPages, "Only hits of visits entered at these pages");
    addList(command, a, "--entry-referrer", a.entryReferrers, "Only hits of visits entered from these referrers");
    addList(command, a, "--entry-referrer-domain", a.entryReferrerDomains,
            "Only hits of visits entered from these domains");
    addList(command, a, "--entry-request-type", a.entryRequestTypes,
            "Only hits of visits whose first request has these types");
    addList(command, a, "--entry-search-string", a.entrySearchStrings,
            "Only hits of visits entered with these search strings");
    addList(command, a, "--exit-page", a.exitPages, "Only hits of visits left from these pages");
    // Copies the options added since the mark. One added between these two points counts as a
    // criterion that cannot be saved, and "filter add" refuses it; one that a saved set can hold
    // belongs before the mark or after this line.
    a.drillDownOptions.assign(a.options.begin() + static_cast<std::ptrdiff_t>(firstDrillDown), a.options.end());
    addFlag(command, a, "--exclude-crawlers", a.excludeCrawlers, "No hits of crawlers (AI crawlers included)");
    addFlag(command, a, "--crawlers-only", a.crawlersOnly, "Only hits of crawlers (AI crawlers included)");
    addList(command, a, "--include-countries", a.includeCountries,
            "Only hits from these countries (ISO codes such as DE,FR, names, \"Private network\", \"Unknown\")");
    addList(command, a, "--exclude-countries", a.excludeCountries, "No hits from these countries");
    addList(command, a, "--include-agent-classes", a.includeClasses,
            "Only hits of these agent classes (Person, Crawler, \"AI Crawler\", Tool, Unknown)", "CLASSES");
    addList(command, a, "--exclude-agent-classes", a.excludeClasses, "No hits of these agent classes", "CLASSES");
    addList(command, a, "--include-hosts", a.includeHosts, "Only hits of these virtual hosts");
    addList(command, a, "--exclude-hosts", a.excludeHosts, "No hits of these virtual hosts");
}

// Asks the parsed options rather than the fields, so each kind of criterion, be it list, flag or
// date, is tested the same way.
bool anyCriterionGiven(const FilterCriteriaArgs& a) {
    for (const CLI::Option* option : a.options) {
        if (option->count() > 0) return true;
    }
    return false;
}

// Gives the first such option in the order they were added, not the order typed, or an empty
// string when there is none.
std::string unsavedCriterion(const FilterCriteriaArgs& a) {
    for (const CLI::Option* option : a.drillDownOptions) {
        if (option->count() > 0) return option->get_name();
    }
    return {};
}

Filter criteriaBase(const Filter* named) {
    if (named) {
        // A named set yields a new Filter, so the criteria applied afterwards do not alter the set
        // in the book.
        return drillDownFilter(*named, {}, {});
    }
    Filter filter;
    // Both are switched off here because applyCriteria has no way to do it: an excludeImages left
    // on would drop images although no option asked for that.
    filter.all = false;
    filter.excludeImages = false;
    return filter;
}

void applyCriteria(const FilterCriteriaArgs& a, Filter& f, int dateOrder) {
    // The four pairs are checked before the filter is touched, so a clash leaves it as it was.
    // Errors found further down, such as a bad status code, can leave it partly changed; the
    // caller should then discard it.
    const int files = givenSide({"--include-files", "--exclude-files", &a.includeFiles, &a.excludeFiles});
    const int domains = givenSide({"--include-domains", "--exclude-domains", &a.includeDomains, &a.excludeDomains});
    const int codes = givenSide({"--include-codes", "--exclude-codes", &a.includeCodes, &a.excludeCodes});
    const int hosts = givenSide({"--include-hosts", "--exclude-hosts", &a.includeHosts, &a.excludeHosts});

    const auto from = givenValue(a.fromOption, a.from);
    const auto to = givenValue(a.toOption, a.to);
    // One of the two is enough, and both bounds are replaced together. With only --to the start is
    // a null date, even if the named set had a start of its own; with only --from the end is the
    // last second of 2100.
    if (from || to) {
        const InstantRange range = parseInstantRange(from, to, dateOrder);
        f.dateRange = true;
        f.start = range.start;
        f.end = range.end;
    }
    // When neither side was given this splits the empty exclude list, and setSharedList then
    // ignores the result.
    setSharedList(files, f.includeFiles, f.excludeFiles, f.files,
                  splitValueList(files > 0 ? a.includeFiles : a.excludeFiles));
    setSharedList(domains, f.includeDomains, f.excludeDomains, f.domains,
                  splitValueList(domains > 0 ? a.includeDomains : a.excludeDomains));
    // Codes need a step of their own because each text must become a number: "404,500" gives 404
    // and 500. The option's name is chosen first so that an error names the one that was typed.
    if (codes != 0) {
        const char* option = codes > 0 ? "--include-codes" : "--exclude-codes";
        std::vector<uint32_t> numbers;
        for (const std::string& text : splitTrimmedList(codes > 0 ? a.includeCodes : a.excludeCodes)) {
            numbers.push_back(parsedCode(text, option));
        }
        setSharedList(codes, f.includeCodes, f.excludeCodes, f.codes, std::move(numbers));
    }
    setSharedList(hosts, f.includeHosts, f.excludeHosts, f.virtualHosts,
                  splitValueList(hosts > 0 ? a.includeHosts : a.excludeHosts));
    // As with the crawler boxes, a box ticked in the named set stays ticked; no option here
    // unticks it.
    f.excludeImages = f.excludeImages || a.excludeImages;
    f.filesOnly = f.filesOnly || a.filesOnly;
    f.pagesOnly = f.pagesOnly || a.pagesOnly;
    f.searchEngineOnly = f.searchEngineOnly || a.searchEngineOnly;
    // Each drill-down has its own flag and list, so any number of them can be given together.
    setDrillDown(a.clientAddresses, f.ipAddressFlag, f.ipAddresses);
    setDrillDown(a.referrers, f.referrerFlag, f.referrers);
    setDrillDown(a.requestTypes, f.requestTypeFlag, f.requestTypes);
    setDrillDown(a.userAgents, f.userAgentFlag, f.userAgentTexts);
    setDrillDown(a.searchStrings, f.searchStringFlag, f.searchStringTexts);
    setDrillDown(a.entryPages, f.entryPageFlag, f.entryPages);
    setDrillDown(a.entryReferrers, f.entryReferrerFlag, f.entryReferrers);
    setDrillDown(a.entryReferrerDomains, f.entryReferrerDomainFlag, f.entryReferrerDomains);
    setDrillDown(a.entryRequestTypes, f.entryRequestTypeFlag, f.entryRequestTypes);
    setDrillDown(a.entrySearchStrings, f.entrySearchStringFlag, f.entrySearchStrings);
    setDrillDown(a.exitPages, f.exitPageFlag, f.exitPages);
    // Clashing crawler options and unknown agent classes are refused only here, after the lists
    // above have been set.
    applyVisitorCriteria(a, f.visitors);
    // Comes last, when each list and flag has its final value.
    f.prepare();
}

}  // namespace trawlex::cli
