#include "warehouse/HitVisitors.h"

namespace trawlex::warehouse {

namespace {

// A log of forged agents or addresses would grow the memo without end: past
// this many texts it starts again (the classification is the same, only slower).
constexpr std::size_t MemoLimit = 1 << 16;

template <typename Map>
void keepBounded(Map& memo) {
    if (memo.size() >= MemoLimit) memo.clear();
}

}  // namespace

VisitorData VisitorData::loadConfigured() {
    VisitorData data;
    auto agents = std::make_shared<AgentClassifier>();
    agents->loadFromDataFiles();
    data.agents = std::move(agents);
    auto places = std::make_shared<CountryLookup>();
    places->loadConfigured();
    data.places = std::move(places);
    data.shared = std::make_shared<SharedVisitorMemo>();
    return data;
}

// The value the other threads found, else `work()` stored for them.
template <typename Map, typename Work>
typename Map::mapped_type sharedValue(SharedVisitorMemo* shared, Map SharedVisitorMemo::*map, const std::string& key,
                                      Work work) {
    if (!shared) return work();
    {
        const std::shared_lock<std::shared_mutex> reading(shared->lock);
        const auto found = (shared->*map).find(key);
        if (found != (shared->*map).end()) return found->second;
    }
    auto value = work();
    const std::unique_lock<std::shared_mutex> writing(shared->lock);
    keepBounded(shared->*map);
    (shared->*map).emplace(key, value);
    return value;
}

AgentClass HitVisitors::agentClass(std::string_view agent) {
    if (agent.empty()) return AgentClass::Unknown;  // as a record without an agent reads
    // Found by the view: most hits' agents are known, and need no copy.
    const auto found = agents.find(agent);
    if (found != agents.end()) return found->second;
    keepBounded(agents);
    std::string key(agent);
    const AgentClass c = sharedValue(data.shared.get(), &SharedVisitorMemo::agents, key, [&] {
        return data.agents ? data.agents->classify(agent, scratch).agentClass : AgentClass::Unknown;
    });
    agents.emplace(std::move(key), c);
    return c;
}

const HitVisitors::PlaceTexts& HitVisitors::place(std::string_view address) {
    const auto found = places.find(address);
    if (found != places.end()) return found->second;
    keepBounded(places);
    std::string key(address);
    // A lookup costs little more than the lock: each thread does its own.
    Place p;
    if (data.places) {
        p = data.places->lookup(address);
    } else {
        p.country = isPrivateAddress(address) ? PrivateNetwork : UnknownPlace;
    }
    PlaceTexts texts{p.countryCode.empty() ? p.country : p.countryCode, p.country};
    return places.emplace(std::move(key), std::move(texts)).first->second;
}

void HitVisitors::fill(HitRow& row) {
    row.agentClass = agentClassName(agentClass(row.userAgent));
    const PlaceTexts& p = place(row.client);
    row.country = p.code;
    row.countryName = p.name;
}

void fillVisitorsFromRecord(VisitorCache& cache, const Record& record, HitRow& row) {
    row.agentClass = agentClassName(cache.agent(record.userAgentId).agentClass);
    const std::string& code = cache.countryCode(record);
    const std::string& name = cache.text(Dimension::Country, record);
    row.country = code.empty() ? name : code;
    row.countryName = name;
}

}  // namespace trawlex::warehouse
