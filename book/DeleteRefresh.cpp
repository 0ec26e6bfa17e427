// Removing chosen hits from the database, and working out again what every hit
// derives from the options.
#include <unordered_set>

#include "book/RecordBook.h"

namespace trawlex {

namespace {

// Kept hits may still link to removed ones: a hit that stopped being a page
// keeps its old links, and the visit pass leaves non-page hits alone. Those
// links would point at freed records once the last row lets go of them.
void dropLinksInto(const std::vector<RecordPtr>& kept, const std::unordered_set<const Record*>& removed) {
    for (const RecordPtr& record : kept) {
        if (removed.count(record->visitEntry)) record->visitEntry = nullptr;
        if (removed.count(record->visitExit)) record->visitExit = nullptr;
    }
}

}  // namespace

void RecordBook::deleteRecords(std::vector<RecordPtr> selection) {
    if (selection.empty()) return;
    // Exactly the hits given go, found by identity: several hits may share
    // their date, time and file, and the one on the selected row is meant.
    std::unordered_set<const Record*> chosen;
    for (const RecordPtr& record : selection) chosen.insert(record.get());

    std::vector<RecordPtr> kept;
    kept.reserve(records.size());
    std::unordered_set<const Record*> removed;
    for (RecordPtr& record : records) {
        if (chosen.count(record.get())) {
            removed.insert(record.get());
        } else {
            kept.push_back(std::move(record));
        }
    }
    dropLinksInto(kept, removed);
    if (removed.count(visitFocus)) {
        visitFocus = nullptr;
        visitFocusShown = false;
    }
    records = std::move(kept);  // removed hits live on only in rows still sharing them
    rebuildValueLists();
    processVisits(DateTime{});
    applyFilter();
}

void RecordBook::refreshDatabase() {
    for (const RecordPtr& record : records) {
        record->classifyFile();
        record->deriveReferrerValues();  // the referrer text itself stays in the book's pool
    }
    processVisits(DateTime{});
    applyFilter();
}

}  // namespace trawlex
