#include "who/CrawlerPatterns.h"

#include <yaml-cpp/yaml.h>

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

// JSON is YAML's flow form, so the YAML reader the rules need reads the list too.
bool readCrawlerPatterns(const std::string& jsonText, std::vector<std::string>& patterns, std::string& error) {
    patterns.clear();
    try {
        const YAML::Node root = YAML::Load(jsonText);
        if (!root.IsSequence()) {
            error = "not a list of crawler patterns";
            return false;
        }
        for (const YAML::Node& entry : root) {
            if (!entry.IsMap()) continue;
            const YAML::Node pattern = entry["pattern"];
            if (pattern && pattern.IsScalar()) patterns.push_back(pattern.as<std::string>());
        }
    } catch (const YAML::Exception& e) {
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
