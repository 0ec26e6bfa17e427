// Removing chosen hits from the database, and working out again what every hit
// derives from the options.
#include <algorithm>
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
    auto less = [](const RecordPtr& a, const RecordPtr& b) { return recordLess(*a, *b); };
    std::sort(selection.begin(), selection.end(), less);

    // Both lists are in recordLess order: each selected hit takes away the
    // first remaining hit with its date, time and file name.
    std::vector<RecordPtr> kept;
    kept.reserve(records.size());
    std::unordered_set<const Record*> removed;
    auto record = records.begin();
    auto chosen = selection.begin();
    while (record != records.end() && chosen != selection.end()) {
        if (less(*record, *chosen)) {
            kept.push_back(std::move(*record));
            ++record;
            continue;
        }
        const bool unmatched = less(*chosen, *record);
        ++chosen;
        if (!unmatched) {
            removed.insert(record->get());
            ++record;
        }
    }
    std::move(record, records.end(), std::back_inserter(kept));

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
        record->setReferrer(record->referrer.view());
    }
    processVisits(DateTime{});
    applyFilter();
}

}  // namespace trawlex
