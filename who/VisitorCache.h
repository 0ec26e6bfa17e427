// Who sent each hit, worked out once per distinct user agent and distinct
// client address and kept while the book's texts stay: the agent's
// classification by its id in userAgents, the address's place by its pooled
// text. Each derived value (a browser text, a country ...) has a small id of
// its own, so that grouping and comparing hits by it is a number test.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/IdStringMap.h"
#include "ingest/Record.h"
#include "who/AgentClassifier.h"
#include "who/CountryLookup.h"

namespace trawlex {

// The derived dimensions, in column order.
enum class Dimension : uint8_t { Browser, OperatingSystem, Device, AgentClass, Country, City };
constexpr int DimensionCount = 6;

// The texts of one dimension by small id, with a reverse lookup.
class ValueNames {
public:
    uint32_t intern(const std::string& text);
    const std::string& text(uint32_t id) const { return texts[id]; }
    std::size_t size() const { return texts.size(); }

private:
    std::vector<std::string> texts;
    std::unordered_map<std::string, uint32_t> ids;
};

class VisitorCache {
public:
    struct AgentValues {
        uint32_t browser = 0, os = 0;
        DeviceType device = DeviceType::Unknown;
        AgentClass agentClass = AgentClass::Unknown;
    };
    struct PlaceValues {
        uint32_t country = 0, city = 0, code = 0;  // code: ISO code's id in countries' codes
        std::size_t textHash = 0;                  // of the address it was looked up for
    };

    // Loads the data sets the first time one is needed (messages for bad files).
    VisitorCache();
    // With given classifiers (tests, benchmarks); either may be empty.
    VisitorCache(std::shared_ptr<const AgentClassifier> agents, std::shared_ptr<const CountryLookup> places);

    // Classifies the agents and addresses of these records not seen yet (or
    // whose text changed under their id or pooled copy), on several threads
    // when there are enough of them. The values of a record read without it
    // are worked out on first use and trusted after.
    void prepare(const std::vector<RecordPtr>& records, bool agents = true, bool addresses = true);
    void prepare(const Record& record);

    const AgentValues& agent(StringId userAgentId);
    const PlaceValues& place(const PooledText& address);

    // The small id of the record's value in a dimension, and its text.
    uint32_t valueId(Dimension d, const Record& record);
    const std::string& valueText(Dimension d, uint32_t id) const;
    const std::string& text(Dimension d, const Record& record) { return valueText(d, valueId(d, record)); }
    const std::string& countryCode(const Record& record) { return codes.text(place(record.ipAddress).code); }

    // Matches cut off by the limits since the cache was made (hostile agents).
    std::size_t cutOffMatches() const { return cutOff.load(); }
    std::size_t agentCount() const { return agentCountSeen; }
    std::size_t addressCount() const { return places.size(); }

private:
    // Each data set is loaded the first time a column of its own needs it.
    void ensureAgentData();
    void ensurePlaceData();
    void classifyAgents(const std::vector<StringId>& ids);
    void locateAddresses(const std::vector<PooledText>& addresses);

    std::shared_ptr<const AgentClassifier> classifier;
    std::shared_ptr<const CountryLookup> lookup;
    bool agentsLoaded = false;
    bool placesLoaded = false;
    std::vector<AgentValues> agents;   // by userAgentId
    std::vector<uint8_t> agentKnown;   // 1 once agents[id] is filled
    std::vector<std::size_t> agentHashes;  // of the text agents[id] was classified from
    std::size_t agentCountSeen = 0;
    std::unordered_map<const void*, PlaceValues> places;
    ValueNames browsers, systems, countries, cities, codes;
    std::atomic<std::size_t> cutOff{0};
};

// The process's cache for the current book's texts; a new book (opened,
// read anew, emptied) starts a new one with resetVisitorCache().
VisitorCache& visitorCache();
void resetVisitorCache();
// Replaces the process's cache (tests, benchmarks).
void setVisitorCache(std::unique_ptr<VisitorCache> cache);

}  // namespace trawlex
