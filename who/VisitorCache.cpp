/*
 * Turns user agents and client addresses into small value ids, working in two phases. The slow
 * lookups run first, on several threads for large batches, each writing to its own slot of a
 * result vector; the calling thread then interns the texts and fills the tables. A batch prepare()
 * finds what is new or changed and hands it to classifyAgents() and locateAddresses(), while
 * agent() and place() send single missing entries down the same path. Apart from the atomic
 * cut-off counter nothing here is locked, so a cache must not be used from two threads at once.
 */
#include "who/VisitorCache.h"

#include <algorithm>
#include <thread>

namespace trawlex {

namespace {

// Below this many new values one thread is quicker than starting others.
constexpr std::size_t ParallelFrom = 64;

// Gives each thread at least 16 items and stops at 16 threads or the core count. With 8 cores, 63
// items stay on one thread, 64 give 64 / 16 = 4, and 1000 give 8.
unsigned threadsFor(std::size_t work) {
    if (work < ParallelFrom) return 1;
    // hardware_concurrency() may return 0 when the count is not known, hence the floor of 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>({cores, 16, work / 16}));
}

// Runs body(i) for i in [0, n) on `threads` threads, each over every
// threads-th index, each with its own scratch.
template <class Body>
void fanOut(std::size_t n, unsigned threads, Body body) {
    if (threads <= 1) {
        MatchScratch scratch;
        for (std::size_t i = 0; i < n; ++i) body(i, scratch);
        return;
    }
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it; the rest can be references
        // because the joins below keep this frame alive. With 4 threads, thread 1 takes indexes 1,
        // 5, 9 and so on.
        pool.emplace_back([&, t] {
            MatchScratch scratch;
            for (std::size_t i = t; i < n; i += threads) body(i, scratch);
        });
    }
    for (auto& thread : pool) thread.join();
}

std::unique_ptr<VisitorCache>& processCache() {
    static std::unique_ptr<VisitorCache> cache;
    return cache;
}

}  // namespace

// The new id is the size of texts before the push, so ids run from 0 without gaps and index texts
// directly. A text already present gets its old id back.
uint32_t ValueNames::intern(const std::string& text) {
    auto [it, isNew] = ids.try_emplace(text, static_cast<uint32_t>(texts.size()));
    if (isNew) texts.push_back(text);
    return it->second;
}

// Id 0 of every dimension is "Unknown" (and of the codes ""), which is what
// an agent or address not classified yet reads as.
VisitorCache::VisitorCache() {
    for (ValueNames* names : {&browsers, &systems, &countries, &cities}) names->intern(UnknownPlace);
    codes.intern("");
}

// Delegating to the default constructor first keeps id 0 as the unknown value. Both loaded flags
// are set even for an empty pointer, so the configured data never replaces what was passed in.
VisitorCache::VisitorCache(std::shared_ptr<const AgentClassifier> agents, std::shared_ptr<const CountryLookup> places)
    : VisitorCache() {
    classifier = std::move(agents);
    lookup = std::move(places);
    agentsLoaded = placesLoaded = true;
}

void VisitorCache::ensureAgentData() {
    if (agentsLoaded) return;
    // Set before loading, so the data files are read at most once per cache.
    agentsLoaded = true;
    auto agentData = std::make_shared<AgentClassifier>();
    agentData->loadFromDataFiles();
    classifier = std::move(agentData);
}

void VisitorCache::ensurePlaceData() {
    if (placesLoaded) return;
    placesLoaded = true;
    auto placeData = std::make_shared<CountryLookup>();
    placeData->loadConfigured();
    lookup = std::move(placeData);
}

void VisitorCache::classifyAgents(const std::vector<StringId>& ids) {
    ensureAgentData();
    std::vector<AgentInfo> infos(ids.size());
    std::vector<std::size_t> cut(threadsFor(ids.size()), 0);
    const unsigned threads = static_cast<unsigned>(cut.size());
    // The texts are looked up before the threads start: the table is not
    // read from several threads while this thread could change it.
    std::vector<const std::string*> texts;
    for (StringId id : ids) texts.push_back(&userAgents.lookup(id));
    fanOut(ids.size(), threads, [&](std::size_t i, MatchScratch& scratch) {
        const std::size_t before = scratch.cutOff;
        // Each index is handled by one thread, so the writes to infos need no lock.
        infos[i] = classifier ? classifier->classify(*texts[i], scratch) : AgentInfo{"Unknown", "Unknown"};
        // The scratch serves a thread's whole share and its counter keeps growing, so only this
        // item's increase is added.
        if (scratch.cutOff != before) cutOff += scratch.cutOff - before;
    });
    // Interning waits until the threads have joined, because ValueNames has no lock. It also makes
    // the new ids follow the order of the input, not of the threads.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const StringId id = ids[i];
        // The three vectors are indexed by the same id and must grow together; ids skipped over
        // stay marked as not known.
        if (id >= agents.size()) {
            agents.resize(id + 1);
            agentKnown.resize(id + 1, 0);
            agentHashes.resize(id + 1, 0);
        }
        agentHashes[id] = std::hash<std::string_view>()(*texts[i]);
        // An agent classified again after its text changed is not counted twice.
        if (!agentKnown[id]) ++agentCountSeen;
        agents[id] = AgentValues{browsers.intern(infos[i].browser), systems.intern(infos[i].os), infos[i].device,
                                 infos[i].agentClass};
        agentKnown[id] = 1;
    }
}

void VisitorCache::locateAddresses(const std::vector<PooledText>& addresses) {
    ensurePlaceData();
    std::vector<Place> found(addresses.size());
    // Eight addresses weigh as much as one agent here: fewer than 512 stay on the calling thread,
    // and 512 count as 64, which allows 4 threads.
    fanOut(addresses.size(), threadsFor(addresses.size() / 8), [&](std::size_t i, MatchScratch&) {
        if (lookup) {
            found[i] = lookup->lookup(addresses[i].view());
        } else if (isPrivateAddress(addresses[i].view())) {
            found[i] = Place{"", PrivateNetwork, PrivateNetwork};
        } else {
            found[i] = Place{"", UnknownPlace, UnknownPlace};
        }
    });
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const Place& p = found[i];
        // Assignment through the key overwrites an older entry, which is how an address whose text
        // changed gets its new place.
        places[addresses[i].key()] = PlaceValues{countries.intern(p.country), cities.intern(p.city),
                                                 codes.intern(p.countryCode),
                                                 std::hash<std::string_view>()(addresses[i].view())};
    }
}

// Each distinct agent and address is checked once against the text it was
// classified from: an id freed by a deletion and given to another agent, or
// a pooled text of a book since closed, is classified again.
void VisitorCache::prepare(const std::vector<RecordPtr>& records, bool agents, bool addresses) {
    std::vector<StringId> newAgents;
    std::vector<PooledText> newAddresses;
    // The parameter agents hides the member of that name, hence this->.
    std::vector<uint8_t> checked(this->agents.size(), 0);
    std::unordered_map<const void*, bool> addressChecked;
    const std::hash<std::string_view> hashOf;
    for (const RecordPtr& r : records) {
        const StringId id = r->userAgentId;
        if (agents && id != IdStringMap::NoId) {
            if (id >= checked.size()) checked.resize(id + 1, 0);
            if (!checked[id]) {
                checked[id] = 1;
                // The size test must come first, since it guards both index reads after it.
                const bool current = id < agentKnown.size() && agentKnown[id] &&
                                     agentHashes[id] == hashOf(userAgents.lookup(id));
                if (!current) newAgents.push_back(id);
            }
        }
        // emplace reports false for a key already met in this call, so each address is compared
        // and queued at most once.
        if (!addresses || !addressChecked.emplace(r->ipAddress.key(), true).second) continue;
        const auto found = places.find(r->ipAddress.key());
        if (found == places.end() || found->second.textHash != hashOf(r->ipAddress.view()))
            newAddresses.push_back(r->ipAddress);
    }
    if (!newAgents.empty()) classifyAgents(newAgents);
    if (!newAddresses.empty()) locateAddresses(newAddresses);
}

// Fills in missing entries only; unlike the batch form it does not compare text hashes.
void VisitorCache::prepare(const Record& record) {
    agent(record.userAgentId);
    place(record.ipAddress);
}

// The reference points into a vector that classifying a higher id may reallocate, so copy the
// values before asking for another agent. NoId yields the defaults, whose ids 0 read as unknown.
const VisitorCache::AgentValues& VisitorCache::agent(StringId id) {
    static const AgentValues none{};
    if (id == IdStringMap::NoId) return none;
    if (id >= agentKnown.size() || !agentKnown[id]) classifyAgents({id});
    return agents[id];
}

// Unlike agent(), the reference outlives later insertions, as unordered_map does not move its
// elements.
const VisitorCache::PlaceValues& VisitorCache::place(const PooledText& address) {
    auto it = places.find(address.key());
    if (it == places.end()) {
        locateAddresses({address});
        it = places.find(address.key());
    }
    return it->second;
}

// Device and agent class use the enum value itself as id; the other dimensions use interned ids.
// Ids are therefore comparable only within one dimension.
uint32_t VisitorCache::valueId(Dimension d, const Record& record) {
    switch (d) {
        case Dimension::Browser: return agent(record.userAgentId).browser;
        case Dimension::OperatingSystem: return agent(record.userAgentId).os;
        case Dimension::Device: return static_cast<uint32_t>(agent(record.userAgentId).device);
        case Dimension::AgentClass: return static_cast<uint32_t>(agent(record.userAgentId).agentClass);
        case Dimension::Country: return place(record.ipAddress).country;
        case Dimension::City: return place(record.ipAddress).city;
    }
    return 0;
}

// An id out of range reads as "Unknown". A reference to an interned text holds only until a new
// value of that dimension is added, since the vector may then move its strings.
const std::string& VisitorCache::valueText(Dimension d, uint32_t id) const {
    static const std::string unknown = "Unknown";
    static const std::vector<std::string> deviceTexts = [] {
        std::vector<std::string> t;
        // The list ends at the enumerator Unknown, so a device type placed after it would read as
        // "Unknown"; the agent classes below work alike.
        for (int i = 0; i <= static_cast<int>(DeviceType::Unknown); ++i) t.push_back(deviceTypeName(static_cast<DeviceType>(i)));
        return t;
    }();
    static const std::vector<std::string> classTexts = [] {
        std::vector<std::string> t;
        for (int i = 0; i <= static_cast<int>(AgentClass::Unknown); ++i) t.push_back(agentClassName(static_cast<AgentClass>(i)));
        return t;
    }();
    const auto from = [&](const std::vector<std::string>& list) -> const std::string& {
        return id < list.size() ? list[id] : unknown;
    };
    const auto named = [&](const ValueNames& names) -> const std::string& {
        return id < names.size() ? names.text(id) : unknown;
    };
    switch (d) {
        case Dimension::Browser: return named(browsers);
        case Dimension::OperatingSystem: return named(systems);
        case Dimension::Device: return from(deviceTexts);
        case Dimension::AgentClass: return from(classTexts);
        case Dimension::Country: return named(countries);
        case Dimension::City: return named(cities);
    }
    return unknown;
}

// Creates the cache on demand, also after a reset or after a null pointer was set. References
// obtained earlier die with the replaced cache.
VisitorCache& visitorCache() {
    if (!processCache()) processCache() = std::make_unique<VisitorCache>();
    return *processCache();
}

void resetVisitorCache() { processCache().reset(); }

void setVisitorCache(std::unique_ptr<VisitorCache> cache) { processCache() = std::move(cache); }

}  // namespace trawlex
