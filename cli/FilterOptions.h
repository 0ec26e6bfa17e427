// The criteria of a filter set as command-line options, for `show` (a filter
// of its own for one command, as a drill-down makes one) and `filter add`.
// Files, domains and every drill-down criterion compare exactly, byte by byte
// and case-sensitively, as the filter sets do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filters/Filter.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct FilterCriteriaArgs {
    std::string from;
    std::string to;
    std::vector<std::string> includeFiles, excludeFiles;
    std::vector<std::string> includeDomains, excludeDomains;
    std::vector<std::string> includeCodes, excludeCodes;
    std::vector<std::string> includeHosts, excludeHosts;
    bool excludeImages = false;
    bool filesOnly = false;
    bool pagesOnly = false;
    bool searchEngineOnly = false;
    std::vector<std::string> clientAddresses, referrers, requestTypes, userAgents, searchStrings;
    std::vector<std::string> entryPages, entryReferrers, entryReferrerDomains, entryRequestTypes,
        entrySearchStrings, exitPages;
    bool excludeCrawlers = false;
    bool crawlersOnly = false;
    std::vector<std::string> includeCountries, excludeCountries, includeClasses, excludeClasses;

    CLI::Option* fromOption = nullptr;
    CLI::Option* toOption = nullptr;
    std::vector<CLI::Option*> options;  // every criterion option, to see whether any was given
    std::vector<CLI::Option*> drillDownOptions;
};

void addFilterCriteriaOptions(CLI::App& command, FilterCriteriaArgs& args);

bool anyCriterionGiven(const FilterCriteriaArgs& args);
// The first given criterion a database file cannot keep (the drill-down
// ones, --client-address to --exit-page); empty when none. The visitor and
// host criteria are kept (they make the file 2.20).
std::string unsavedCriterion(const FilterCriteriaArgs& args);

// The set the criteria start from: with no set named, one with "All" off and
// nothing else set (images pass); else a copy of the set, which loses "All"
// and the criteria "All" was hiding, as a drill-down's copy does.
Filter criteriaBase(const Filter* named);

// Sets the given criteria on the filter, each replacing what the filter held
// for it (an include or exclude of files, domains or codes replaces both, as
// they share one list), and prepares it. Throws a usage CliError for a bad
// date, time or code, or for an include and an exclude of the same list.
void applyCriteria(const FilterCriteriaArgs& args, Filter& filter, int dateOrder);

}  // namespace trawlex::cli
