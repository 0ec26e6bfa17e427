// Record texts shared by the row classes and the filter.
#include "views/RecordTexts.h"

#include "ingest/Referrer.h"

namespace trawlex {

namespace {

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& domainOf(const Record& record) { return domainNames.lookup(record.domainIdAt(domainLevel)); }

const std::string& userAgentOf(const Record& record) { return userAgents.lookup(record.userAgentId); }

const std::string& searchStringOf(const Record& record) {
    if (record.searchStringId == Record::NoId) return emptyText();
    return searchStrings.lookup(record.searchStringId);
}

// The visit pass links straight to the entry, so the walk normally takes one
// step; a second pointer moving at half speed stops it should links ever
// form a loop.
const Record& visitHead(const Record& record) {
    const Record* fast = &record;
    const Record* slow = &record;
    bool moveSlow = false;
    while (fast->visitEntry != nullptr && fast->visitEntry != fast) {
        fast = fast->visitEntry;
        if (moveSlow) slow = slow->visitEntry;
        moveSlow = !moveSlow;
        if (fast == slow) break;
    }
    return *fast;
}

const std::string& exitPageOf(const Record& record) {
    const Record* exit = visitHead(record).visitExit;
    return exit != nullptr ? exit->fileName() : emptyText();
}

}  // namespace trawlex
