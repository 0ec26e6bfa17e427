/*
 * Turns the YAML text into three ordered lists of compiled patterns with their replacement texts,
 * and runs an agent through each list in turn. The load step fills the lists; parse only reads
 * them, so what changes during a match is in the caller's scratch. The matcher hands back its
 * groups as views into the agent text, and fill copies from them into strings, so the result does
 * not depend on the agent's memory.
 */
#include "who/AgentRules.h"

#include <yaml-cpp/yaml.h>

namespace trawlex {

namespace {

// A missing key and a value that is not a scalar both give "", which fill takes as no replacement.
std::string textOf(const YAML::Node& rule, const char* key) {
    const YAML::Node value = rule[key];
    return value && value.IsScalar() ? value.as<std::string>() : std::string();
}

// A replacement with $1..$9 standing for the match's groups; without a
// replacement, the group `fallbackGroup` itself. Trimmed, as the rules' own
// parsers trim (a replacement may end in an unset group and a space).
std::string fill(const std::string& replacement, const std::vector<std::string_view>& groups,
                 std::size_t fallbackGroup) {
    std::string out;
    if (replacement.empty()) {
        if (fallbackGroup < groups.size()) out = groups[fallbackGroup];
    } else {
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            const char c = replacement[i];
            // groups[0] is the whole match, so $1 indexes groups[1] directly: "iOS $1" with group
            // 1 "17" gives "iOS 17". A group the pattern lacks adds nothing, and a '$' without a
            // digit from 1 to 9 after it is copied as it stands.
            if (c == '$' && i + 1 < replacement.size() && replacement[i + 1] >= '1' && replacement[i + 1] <= '9') {
                const std::size_t g = static_cast<std::size_t>(replacement[++i] - '0');
                if (g < groups.size()) out += groups[g];
            } else {
                out += c;
            }
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool AgentRules::load(const std::string& yamlText, std::string& error) {
    *this = AgentRules();
    YAML::Node root;
    try {
        root = YAML::Load(yamlText);
    } catch (const YAML::Exception& e) {
        error = e.what();
        return false;
    }
    struct List {
        const char* name;
        std::vector<Rule>* rules;
        const char* keys[3];
    };
    // The keys stand in the order of Rule's first, second and third; an empty third key marks a
    // list that has none.
    const List lists[] = {
        {"user_agent_parsers", &browsers, {"family_replacement", "v1_replacement", ""}},
        {"os_parsers", &systems, {"os_replacement", "os_v1_replacement", ""}},
        {"device_parsers", &devices, {"device_replacement", "brand_replacement", "model_replacement"}},
    };
    if (!root.IsMap()) {
        error = "not a list of user-agent rules";
        return false;
    }
    try {
        for (const List& list : lists) {
            const YAML::Node rules = root[list.name];
            if (!rules || !rules.IsSequence()) {
                error = std::string("no ") + list.name;
                return false;
            }
            for (const YAML::Node& rule : rules) {
                if (!rule.IsMap()) continue;
                const bool caseless = textOf(rule, "regex_flag") == "i";
                PatternMatcher pattern(textOf(rule, "regex"), caseless);
                // One refused pattern costs only its own rule; the others keep their order, which
                // decides the match.
                if (!pattern.valid()) {
                    ++skippedRules;
                    continue;
                }
                list.rules->push_back(Rule{std::move(pattern), textOf(rule, list.keys[0]), textOf(rule, list.keys[1]),
                                           *list.keys[2] ? textOf(rule, list.keys[2]) : std::string()});
            }
        }
    } catch (const YAML::Exception& e) {
        *this = AgentRules();
        error = e.what();
        return false;
    }
    return true;
}

AgentParts AgentRules::parse(std::string_view agent, MatchScratch& scratch) const {
    AgentParts parts;
    // The views in groups point into this shortened text.
    agent = agent.substr(0, AgentTextLimit);
    std::vector<std::string_view> groups;
    for (const Rule& r : browsers) {
        if (!r.pattern.match(agent, scratch, &groups)) continue;
        parts.browser = fill(r.first, groups, 1);
        parts.browserMajor = fill(r.second, groups, 2);
        break;
    }
    for (const Rule& r : systems) {
        if (!r.pattern.match(agent, scratch, &groups)) continue;
        parts.os = fill(r.first, groups, 1);
        parts.osMajor = fill(r.second, groups, 2);
        break;
    }
    for (const Rule& r : devices) {
        if (!r.pattern.match(agent, scratch, &groups)) continue;
        parts.device = fill(r.first, groups, 1);
        // The model falls back to group 1, unlike the versions above, which fall back to group 2.
        parts.deviceModel = fill(r.third, groups, 1);
        break;
    }
    // A rule can match and still fill to nothing, for instance from an unset group, so the default
    // is put back here.
    if (parts.browser.empty()) parts.browser = "Other";
    if (parts.os.empty()) parts.os = "Other";
    if (parts.device.empty()) parts.device = "Other";
    return parts;
}

}  // namespace trawlex
