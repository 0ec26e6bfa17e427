// The user-agent rules of uap-core's regexes.yaml: three ordered lists
// (browsers, operating systems, devices) of a regular expression and the
// replacement texts that name what it matched. The first rule of a list that
// matches decides; none matching reads "Other", as the rules' own parsers do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "who/PatternMatcher.h"

namespace trawlex {

struct AgentParts {
    std::string browser = "Other";   // family, e.g. "Chrome"
    std::string browserMajor;        // "120", or empty
    std::string os = "Other";        // "Windows", "Android", "iOS" ...
    std::string osMajor;
    std::string device = "Other";    // "iPhone", "Spider", "Mac", "Samsung SM-G991B" ...
    std::string deviceModel;
};

class AgentRules {
public:
    AgentRules() = default;
    // Reads the rules from a regexes.yaml text; false with `error` set when
    // the text is not YAML of that shape. A rule whose pattern PCRE2 refuses
    // is left out and counted in skipped().
    bool load(const std::string& yamlText, std::string& error);
    bool empty() const { return browsers.empty() && systems.empty() && devices.empty(); }
    std::size_t ruleCount() const { return browsers.size() + systems.size() + devices.size(); }
    std::size_t skipped() const { return skippedRules; }

    AgentParts parse(std::string_view agent, MatchScratch& scratch) const;

private:
    struct Rule {
        PatternMatcher pattern;
        // Replacements by the rule's key, "" where the rule has none.
        std::string first, second, third;
    };
    std::vector<Rule> browsers, systems, devices;
    std::size_t skippedRules = 0;
};

// The longest user agent the rules look at: real ones are a few hundred
// bytes; a longer text is cut here before matching so its cost stays bounded.
constexpr std::size_t AgentTextLimit = 2048;

}  // namespace trawlex
