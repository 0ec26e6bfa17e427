#include "who/CrawlerPatterns.h"

#include <nlohmann/json.hpp>

namespace trawlex {

void PatternSet::assign(const std::vector<std::string>& patterns, bool caseless) {
    std::string alternation;
    count = 0;
    refused = 0;
    for (const std::string& p : patterns) {
        // Each pattern is tried alone first, so that one bad pattern (or one
        // that would close the group early) costs only itself.
        if (p.empty() || !PatternMatcher::compiles(p, caseless) || !PatternMatcher::compiles("(?:" + p + ")", caseless)) {
            ++refused;
            continue;
        }
        alternation += alternation.empty() ? "(?:" : "|(?:";
        alternation += p;
        alternation += ')';
        ++count;
    }
    combined = count ? PatternMatcher(alternation, caseless) : PatternMatcher();
}

// Read with a JSON parser: the YAML reader took some 50 ms over the list,
// a read into a table or an export of a short log waited for it.
bool readCrawlerPatterns(const std::string& jsonText, std::vector<std::string>& patterns, std::string& error) {
    patterns.clear();
    try {
        const nlohmann::json root = nlohmann::json::parse(jsonText);
        if (!root.is_array()) {
            error = "not a list of crawler patterns";
            return false;
        }
        for (const nlohmann::json& entry : root) {
            if (!entry.is_object()) continue;
            const auto pattern = entry.find("pattern");
            if (pattern != entry.end() && pattern->is_string()) patterns.push_back(pattern->get<std::string>());
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    if (patterns.empty()) {
        error = "no crawler patterns";
        return false;
    }
    return true;
}

}  // namespace trawlex
