// Which user agents are crawlers: the patterns of the crawler-user-agents
// list (a JSON array of objects with a "pattern"), and the AI crawlers of the
// user's own pattern file (AiCrawlerFile.h). Each set is matched as one
// alternation, so an agent costs one match per set whatever its size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "who/PatternMatcher.h"

namespace trawlex {

class PatternSet {
public:
    // Patterns PCRE2 refuses are left out and counted in skipped().
    void assign(const std::vector<std::string>& patterns, bool caseless);
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    std::size_t skipped() const { return refused; }
    bool matches(std::string_view agent, MatchScratch& scratch) const { return combined.match(agent, scratch); }

private:
    PatternMatcher combined;
    std::size_t count = 0;
    std::size_t refused = 0;
};

// The "pattern" texts of crawler-user-agents.json; false with `error` set
// when the text is not a JSON array of such objects.
bool readCrawlerPatterns(const std::string& jsonText, std::vector<std::string>& patterns, std::string& error);

}  // namespace trawlex
