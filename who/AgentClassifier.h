// What a user agent says about who sent a hit: browser and major version,
// operating system, device type and agent class, from the uap-core rules,
// the crawler-user-agents list and the user's AI-crawler file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "who/AgentRules.h"
#include "who/CrawlerPatterns.h"

namespace trawlex {

enum class DeviceType : uint8_t { Desktop, Phone, Tablet, Bot, Other, Unknown };
enum class AgentClass : uint8_t { Person, Crawler, AiCrawler, Tool, Unknown };

// "Desktop", "Phone", "Tablet", "Bot", "Other", "Unknown".
const char* deviceTypeName(DeviceType t);
// "Person", "Crawler", "AI Crawler", "Tool", "Unknown".
const char* agentClassName(AgentClass c);
// The class named (case ignored, "AI Crawler" also as "ai-crawler" or
// "ai"); false when the text names none.
bool agentClassFromName(std::string_view name, AgentClass& c);

struct AgentInfo {
    std::string browser;   // "Chrome 120", "Firefox 121", "Other", "Unknown"
    std::string os;        // "Windows 10", "Android 14", "Other", "Unknown"
    DeviceType device = DeviceType::Unknown;
    AgentClass agentClass = AgentClass::Unknown;
};

class AgentClassifier {
public:
    // The three data sets; one left empty classifies as "Unknown" for what it decides.
    AgentRules rules;
    PatternSet crawlers;
    PatternSet aiCrawlers;

    AgentInfo classify(std::string_view agent, MatchScratch& scratch) const;
    // Reads regexes.yaml and crawler-user-agents.json from the data folders
    // and the user's AI-crawler file; one message through messages() names
    // each file that is missing or damaged.
    void loadFromDataFiles();
};

// The derivations on their own, for the rules' parts of an agent.
DeviceType deviceTypeOf(const AgentParts& parts, std::string_view agent);

}  // namespace trawlex
