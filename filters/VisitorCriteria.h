// Filter criteria on who sent a hit: crawlers out or alone, and lists of
// countries and agent classes to include or exclude. They are worked out
// from the agent and address (who/). A filter set keeps all but the
// drill-down ones in the database file (from version 2.2 on).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ingest/Record.h"
#include "who/AgentClassifier.h"
#include "who/VisitorCache.h"

namespace trawlex {

struct VisitorCriteria {
    bool excludeCrawlers = false;  // Crawler and AI Crawler hits fail
    bool crawlersOnly = false;     // only Crawler and AI Crawler hits pass
    // A country is named by its ISO code (any case), its name as the Country
    // column shows it, "Private network" or "Unknown".
    std::vector<std::string> includeCountries;
    std::vector<std::string> excludeCountries;
    std::vector<AgentClass> includeClasses;
    std::vector<AgentClass> excludeClasses;

    // Drill-down from rows grouped by a visitor column: the texts the rows
    // showed in it, by dimension; a dimension is tested when its flag is set.
    std::array<bool, DimensionCount> drillDown{};
    std::array<std::vector<std::string>, DimensionCount> drillTexts;

    bool any() const;
    // Whether any criterion a filter set keeps is set (the drill-down ones are not kept).
    bool anyKept() const {
        return excludeCrawlers || crawlersOnly || !includeCountries.empty() || !excludeCountries.empty() ||
               !includeClasses.empty() || !excludeClasses.empty();
    }
    bool drillsDown(bool agentPart) const;
    bool usesCountries() const { return !includeCountries.empty() || !excludeCountries.empty() || drillsDown(false); }
    bool usesClasses() const {
        return excludeCrawlers || crawlersOnly || !includeClasses.empty() || !excludeClasses.empty() || drillsDown(true);
    }
    bool passes(const Record& record) const;
};

}  // namespace trawlex
