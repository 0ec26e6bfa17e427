/*
 * Decides whether a record's visitor meets the criteria on agent class, country and drilled-down
 * texts. passes looks the values up in the shared visitor cache and stops at the first criterion
 * that fails, so a record must meet them all. Class and country lookups are skipped when no such
 * criterion is in use.
 */
#include "filters/VisitorCriteria.h"

#include <algorithm>
#include <cctype>

#include "who/VisitorCache.h"

namespace trawlex {

namespace {

bool sameCode(const std::string& a, const std::string& b) {
    // The sizes must be compared first, as std::equal reads `b` for the full length of `a`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool namesCountry(const std::vector<std::string>& list, const std::string& code, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) {
        // Codes match in either case, names only exactly. The empty test keeps an empty list entry
        // from matching a record without a code.
        return item == name || (!code.empty() && sameCode(item, code));
    });
}

bool holds(const std::vector<AgentClass>& list, AgentClass c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

// The first four dimensions come from the agent, the last two from the address.
bool VisitorCriteria::drillsDown(bool agentPart) const {
    for (int d = 0; d < DimensionCount; ++d) {
        // Relies on AgentClass being the last agent dimension in the enum.
        const bool ofAgent = d <= static_cast<int>(Dimension::AgentClass);
        if (drillDown[static_cast<std::size_t>(d)] && ofAgent == agentPart) return true;
    }
    return false;
}

bool VisitorCriteria::any() const {
    return usesClasses() || usesCountries();
}

bool VisitorCriteria::passes(const Record& record) const {
    VisitorCache& cache = visitorCache();
    if (usesClasses()) {
        const AgentClass c = cache.agent(record.userAgentId).agentClass;
        const bool crawler = c == AgentClass::Crawler || c == AgentClass::AiCrawler;
        if (excludeCrawlers && crawler) return false;
        if (crawlersOnly && !crawler) return false;
        // An empty include list restricts nothing; a class in both lists is rejected by the next
        // test.
        if (!includeClasses.empty() && !holds(includeClasses, c)) return false;
        if (holds(excludeClasses, c)) return false;
    }
    if (usesCountries()) {
        const std::string& code = cache.countryCode(record);
        const std::string& name = cache.text(Dimension::Country, record);
        if (!includeCountries.empty() && !namesCountry(includeCountries, code, name)) return false;
        if (namesCountry(excludeCountries, code, name)) return false;
    }
    for (int d = 0; d < DimensionCount; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (!drillDown[i]) continue;
        const std::string& text = cache.text(static_cast<Dimension>(d), record);
        if (std::find(drillTexts[i].begin(), drillTexts[i].end(), text) == drillTexts[i].end()) return false;
    }
    return true;
}

}  // namespace trawlex
