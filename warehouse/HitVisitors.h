// Who sent a hit as a row gives it: the agent class and country of its user
// agent and client address. A log read outside a book has no interned texts
// for the book's visitor cache to key on, so each reader (one a thread)
// keeps its own memo by text over data sets loaded once and shared: each
// distinct agent is classified, each distinct address looked up, once.
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/TextHash.h"
#include "who/AgentClassifier.h"
#include "who/CountryLookup.h"
#include "who/PatternMatcher.h"
#include "who/VisitorCache.h"
#include "warehouse/HitRow.h"

namespace trawlex::warehouse {

// What the readers of one run have worked out, shared between their threads
// so that each distinct agent is classified once in all (the uap rules are
// the costly part), not once a thread.
struct SharedVisitorMemo {
    std::shared_mutex lock;
    std::unordered_map<std::string, AgentClass, TextHash, std::equal_to<>> agents;
};

// The crawler lists, uap rules and country database, loaded once; either
// may be empty (its columns then read "Unknown", private addresses aside).
struct VisitorData {
    std::shared_ptr<const AgentClassifier> agents;
    std::shared_ptr<const CountryLookup> places;
    std::shared_ptr<SharedVisitorMemo> shared;  // none: each reader works alone
    // Loads both as the book's visitor cache does (a message for each file
    // missing or damaged).
    static VisitorData loadConfigured();
};

class HitVisitors {
public:
    explicit HitVisitors(VisitorData data) : data(std::move(data)) {}
    // Sets the row's agent class and country from its agent and address; the
    // texts are views into this memo or static, valid until the next call.
    void fill(HitRow& row);

private:
    struct PlaceTexts {
        std::string code;  // the ISO code, or "Private network" / "Unknown"
        std::string name;
    };
    const PlaceTexts& place(std::string_view address);
    AgentClass agentClass(std::string_view agent);

    VisitorData data;
    MatchScratch scratch;
    // Node-based, so that a value stays put while others are added.
    std::unordered_map<std::string, AgentClass, TextHash, std::equal_to<>> agents;
    std::unordered_map<std::string, PlaceTexts, TextHash, std::equal_to<>> places;
};

// The same three texts for a hit of a book, from the book's visitor cache.
void fillVisitorsFromRecord(VisitorCache& cache, const Record& record, HitRow& row);

}  // namespace trawlex::warehouse
