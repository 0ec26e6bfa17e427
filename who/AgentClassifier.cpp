/*
 * Sorts user-agent strings into browser, system, device type and agent class. Loading fills three
 * matchers: the rules, the general crawler list and the AI crawler list. Classifying first lets
 * the rules split the agent into parts, then picks the class by asking the AI list, the general
 * list and the parts in that order. A missing or damaged rules or crawler file is reported and the
 * rest still works, so classifying checks whether there are rules before it relies on their parts.
 */
#include "who/AgentClassifier.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/Messages.h"
#include "who/AiCrawlerFile.h"
#include "who/DataFiles.h"

namespace trawlex {

namespace {

// Indexed by the value of DeviceType, so the order must follow that enum, with "Unknown" last as
// the fallback.
constexpr std::array<const char*, 6> deviceNames{"Desktop", "Phone", "Tablet", "Bot", "Other", "Unknown"};
constexpr std::array<const char*, 5> classNames{"Person", "Crawler", "AI Crawler", "Tool", "Unknown"};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string withMajor(const std::string& family, const std::string& major) {
    return major.empty() ? family : family + " " + major;
}

// Systems of handheld devices, by the family names the rules give them.
bool isHandheldSystem(std::string_view os) {
    // Compared by prefix, so "Symbian OS" matches "Symbian"; the match is case-sensitive.
    for (std::string_view s : {"Android", "iOS", "iPadOS", "Windows Phone", "Windows Mobile", "BlackBerry", "KaiOS",
                               "Symbian", "Firefox OS", "Tizen", "HarmonyOS", "Sailfish", "webOS", "Bada"}) {
        if (startsWith(os, s)) return true;
    }
    return false;
}

// Systems of desktop and laptop computers, by the same names.
bool isDesktopSystem(std::string_view os) {
    if (startsWith(os, "Windows")) return true;  // handheld Windows is caught first
    for (std::string_view s : {"Mac OS X", "macOS", "Linux", "Ubuntu", "Chrome OS", "ChromeOS", "Fedora", "Debian",
                               "FreeBSD", "OpenBSD", "NetBSD", "Solaris", "Mint", "Red Hat", "SUSE", "Arch Linux",
                               "Gentoo", "Mandriva", "Kubuntu", "CentOS"}) {
        if (startsWith(os, s)) return true;
    }
    return false;
}

// Returns an empty string on success and otherwise the message to show, so callers must test the
// result before they use the text.
std::string loadText(const char* name, const char* what, std::string& text) {
    const auto path = findDataFile(name);
    std::string error;
    if (path.empty()) return std::string("Could not find the ") + what + " file " + name + ".";
    if (!readWholeFile(path, 64u << 20, text, error))
        return std::string("Could not read the ") + what + " file:\n" + path.string() + "\n(" + error + ")";
    return {};
}

}  // namespace

// A value past the end is clamped to index 5, "Unknown"; a negative one becomes huge in the cast
// and ends there too.
const char* deviceTypeName(DeviceType t) { return deviceNames[std::min<std::size_t>(static_cast<std::size_t>(t), 5)]; }
const char* agentClassName(AgentClass c) { return classNames[std::min<std::size_t>(static_cast<std::size_t>(c), 4)]; }

// Case, spaces, hyphens and underscores don't count: "AI-Crawler" and "ai_crawler" both fold to
// "aicrawler", which is index 2. When nothing matches, the result is false and c keeps its value.
bool agentClassFromName(std::string_view name, AgentClass& c) {
    std::string folded;
    for (char ch : name) {
        if (ch == ' ' || ch == '-' || ch == '_') continue;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (folded == "ai") folded = "aicrawler";
    for (std::size_t i = 0; i < classNames.size(); ++i) {
        std::string known;
        for (const char* p = classNames[i]; *p; ++p)
            if (*p != ' ') known += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (folded == known) {
            c = static_cast<AgentClass>(i);
            return true;
        }
    }
    return false;
}

// The rules name devices, not their kind: a crawler is the "Spider" device;
// Android tablets leave "Mobile" out of the agent (phones put it in); iPads
// and Kindles say so in their device name.
DeviceType deviceTypeOf(const AgentParts& parts, std::string_view agent) {
    if (parts.device == "Spider") return DeviceType::Bot;
    if (contains(parts.device, "iPad") || contains(parts.device, "Tablet") || contains(parts.device, "Kindle"))
        return DeviceType::Tablet;
    // Must come before the handheld test, which also accepts Android and would make every such
    // tablet a phone.
    if (startsWith(parts.os, "Android") && !contains(agent, "Mobile")) return DeviceType::Tablet;
    if (isHandheldSystem(parts.os) || contains(parts.device, "Phone")) return DeviceType::Phone;
    if (isDesktopSystem(parts.os)) return DeviceType::Desktop;
    return DeviceType::Other;
}

AgentInfo AgentClassifier::classify(std::string_view agent, MatchScratch& scratch) const {
    AgentInfo info;
    // The cut comes before any matching, so the rules and both lists see the same bounded text.
    agent = agent.substr(0, AgentTextLimit);
    const bool blank = agent.empty() || agent == "-";
    AgentParts parts;
    if (!rules.empty() && !blank) {
        parts = rules.parse(agent, scratch);
        info.browser = withMajor(parts.browser, parts.browserMajor);
        info.os = withMajor(parts.os, parts.osMajor);
        info.device = deviceTypeOf(parts, agent);
    } else {
        info.browser = info.os = "Unknown";
    }
    // A blank agent, empty or "-", keeps the default class and device of AgentInfo.
    if (blank) return info;
    // Asked first because an agent may also be on the general list or be a spider to the rules,
    // and the AI class has to win.
    if (aiCrawlers.matches(agent, scratch)) {
        info.agentClass = AgentClass::AiCrawler;
    } else if (parts.device == "Spider" || crawlers.matches(agent, scratch)) {
        // The crawler list holds the HTTP libraries and command-line tools
        // too; those name themselves first, where a crawler poses as
        // "Mozilla/5.0 (compatible; ...)" or the rules know it as a spider.
        const bool tool = parts.device != "Spider" && !startsWith(agent, "Mozilla/");
        info.agentClass = tool ? AgentClass::Tool : AgentClass::Crawler;
    } else if (parts.browser != "Other" && !rules.empty()) {
        info.agentClass = AgentClass::Person;
    }
    // A crawler may name a desktop or phone system, so its device is overridden here; a tool keeps
    // the one worked out from its parts.
    if (info.agentClass == AgentClass::AiCrawler || info.agentClass == AgentClass::Crawler) {
        if (!rules.empty()) info.device = DeviceType::Bot;
    }
    return info;
}

void AgentClassifier::loadFromDataFiles() {
    std::string text, error;
    std::string problem = loadText("regexes.yaml", "user-agent rules", text);
    // The parse is skipped when reading failed. That matters more for the second file, as the
    // buffer is shared and may still hold the first file's text.
    if (problem.empty() && !rules.load(text, error))
        problem = "The user-agent rules file regexes.yaml is damaged:\n" + error;
    if (!problem.empty()) messages().tell(problem + "\nBrowser, Operating System and Device read \"Unknown\".");

    std::vector<std::string> patterns;
    problem = loadText("crawler-user-agents.json", "crawler list", text);
    if (problem.empty() && !readCrawlerPatterns(text, patterns, error))
        problem = "The crawler list crawler-user-agents.json is damaged:\n" + error;
    if (!problem.empty()) messages().tell(problem + "\nOnly the AI crawlers and the rules' spiders are told apart.");
    crawlers.assign(patterns, false);
    aiCrawlers.assign(loadAiCrawlerPatterns(), true);
}

}  // namespace trawlex
