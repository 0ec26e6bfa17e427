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
    return data;
}

AgentClass HitVisitors::agentClass(std::string_view agent) {
    if (agent.empty()) return AgentClass::Unknown;  // as a record without an agent reads
    const auto found = agents.find(std::string(agent));
    if (found != agents.end()) return found->second;
    keepBounded(agents);
    const AgentClass c = data.agents ? data.agents->classify(agent, scratch).agentClass : AgentClass::Unknown;
    agents.emplace(agent, c);
    return c;
}

const HitVisitors::PlaceTexts& HitVisitors::place(std::string_view address) {
    const auto found = places.find(std::string(address));
    if (found != places.end()) return found->second;
    keepBounded(places);
    Place p;
    if (data.places) {
        p = data.places->lookup(address);
    } else {
        p.country = isPrivateAddress(address) ? PrivateNetwork : UnknownPlace;
    }
    PlaceTexts texts{p.countryCode.empty() ? p.country : p.countryCode, p.country};
    return places.emplace(address, std::move(texts)).first->second;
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
