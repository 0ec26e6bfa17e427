// Filter criteria on who sent a hit: crawlers out or alone, and lists of
// countries and agent classes to include or exclude. They are worked out
// from the agent and address (who/), and, like the drill-down criteria, are
// not kept in a database file.
#pragma once

#include <string>
#include <vector>

#include "ingest/Record.h"
#include "who/AgentClassifier.h"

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

    bool any() const;
    bool usesCountries() const { return !includeCountries.empty() || !excludeCountries.empty(); }
    bool usesClasses() const {
        return excludeCrawlers || crawlersOnly || !includeClasses.empty() || !excludeClasses.empty();
    }
    bool passes(const Record& record) const;
};

}  // namespace trawlex
