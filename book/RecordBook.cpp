// The record book's own life: construction, adding hits, the distinct-value
// lists, choosing views and filter sets, and re-filtering.
#include "book/RecordBook.h"

#include <algorithm>

#include "core/IdStringMap.h"
#include "core/TextHelpers.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "settings/Options.h"
#include "filters/FilterRules.h"
#include "views/BuiltInViews.h"
#include "who/VisitorCache.h"

namespace trawlex {

RecordBook* currentBook = nullptr;

namespace {

constexpr std::size_t InitialCapacity = 1000;

void sortIdsByName(std::vector<StringId>& ids, const IdStringMap& table) {
    std::sort(ids.begin(), ids.end(), [&table](StringId a, StringId b) {
        return compareNoCase(table.lookup(a), table.lookup(b)) < 0;
    });
}

// The distinct ids of one record member in ascending id order, as an ordered
// set of ids would give; the missing id is the largest of all and comes last.
std::vector<StringId> ascendingIds(const std::vector<RecordPtr>& records, StringId Record::*member) {
    std::vector<bool> present;
    bool noId = false;
    for (const RecordPtr& record : records) {
        const StringId id = (*record).*member;
        if (id == IdStringMap::NoId) {
            noId = true;
            continue;
        }
        if (id >= present.size()) present.resize(std::max<std::size_t>(std::size_t{id} + 1, present.size() * 2));
        present[id] = true;
    }
    std::vector<StringId> ids;
    for (std::size_t id = 0; id < present.size(); ++id) {
        if (present[id]) ids.push_back(static_cast<StringId>(id));
    }
    if (noId) ids.push_back(IdStringMap::NoId);
    return ids;
}

}  // namespace

namespace {

const std::vector<ColumnId>* shownViewColumns() {
    if (currentBook == nullptr || currentBook->currentView == nullptr) return nullptr;
    return &currentBook->currentView->columns;
}

}  // namespace

RecordBook::RecordBook() {
    loadSearchEngines();
    domainLevel = options().domainResolution;
    records.reserve(InitialCapacity);
    filteredRecords.reserve(InitialCapacity);
    rows.reserve(InitialCapacity);
    filterSets.push_back(std::make_shared<Filter>());
    currentFilter = 0;
    currentBook = this;
    setShownColumnsSource(&shownViewColumns);
    for (int type = 0; type < ViewTypeCount; ++type) {
        createDefaultViews(static_cast<ViewType>(type));
        builtInViews[static_cast<std::size_t>(type)] = makeBuiltInViews(static_cast<ViewType>(type));
    }
    currentViewType = ViewType::TotalSummary;
    currentView = viewsByType[static_cast<int>(ViewType::TotalSummary)].front();
}

RecordBook::~RecordBook() {
    if (currentBook == this) currentBook = nullptr;
}

void RecordBook::addRecord(RecordPtr record) {
    idPresence[0].addTo(fileIds, record->fileId);
    idPresence[1].addTo(domainIds, record->domainId);
    idPresence[2].addTo(partialDomainIds, record->partialDomainId);
    idPresence[3].addTo(fullDomainIds, record->fullDomainId);
    records.push_back(std::move(record));
    visitsPending = true;
}

namespace {

// Emptied lists hand their room back as well: a book of millions of hits
// that is emptied must not keep their pointers' worth of memory.
template <typename T>
void release(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

}  // namespace

void RecordBook::clearContents() {
    release(rows);
    release(records);
    release(filteredRecords);
    release(fileIds);
    release(domainIds);
    release(partialDomainIds);
    release(fullDomainIds);
    for (IdPresence& presence : idPresence) presence.clear();
    visitsPending = false;
    numberedVisitors.current = false;
    // The old records' texts go with the last of those records.
    texts = std::make_shared<TextPool>();
    // The focus pointed into the records just released.
    visitFocus = nullptr;
    visitFocusShown = false;
}

const Filter& RecordBook::activeFilter() const {
    if (temporaryFilter) return *temporaryFilter;
    if (currentFilter >= 0 && static_cast<std::size_t>(currentFilter) < filterSets.size() &&
        filterSets[currentFilter]) {
        return *filterSets[currentFilter];
    }
    // An index nobody kept valid: count every hit rather than fail.
    static const Filter everything;
    return everything;
}

void RecordBook::applyFilter() {
    filterRecords();
    buildRows();
}

bool RecordBook::narrowsToCrawlers() const {
    return currentView && isBuiltIn(currentView) && keepsToCrawlers(currentViewType, currentView->name);
}

// An "All" set loses All and the criteria it was hiding, as a drill-down's
// copy does, so "Crawlers" under "General" shows every crawler hit.
Filter RecordBook::filterInForce() const {
    if (!narrowsToCrawlers()) return activeFilter();
    Filter narrowed = drillDownFilter(activeFilter(), {}, {});
    narrowed.visitors.crawlersOnly = true;
    narrowed.visitors.excludeCrawlers = false;
    return narrowed;
}

void RecordBook::filterRecords() {
    filteredRecords.clear();
    crawlersNarrowed = narrowsToCrawlers();
    // The copy is prepared here, so a set edited without prepare still works.
    Filter filter = filterInForce();
    filter.prepare();
    if (filter.all) {
        // A set that takes every hit (as "General" is made) needs no test of each.
        filteredRecords.assign(records.begin(), records.end());
    } else {
        // Room for every record at once: growing a list of a million by doubling
        // leaves the room of all the smaller ones behind in the heap.
        filteredRecords.reserve(records.size());
        // Every agent and address classified once, on several threads, before the test of each hit.
        if (filter.visitors.any())
            visitorCache().prepare(records, filter.visitors.usesClasses(), filter.visitors.usesCountries());
        for (const RecordPtr& record : records) {
            if (filter.passes(*record)) filteredRecords.push_back(record);
        }
        if (filteredRecords.size() < filteredRecords.capacity() / 2) filteredRecords.shrink_to_fit();
    }
}

void RecordBook::buildRows() {
    if (rowsElsewhere) {
        rowsElsewhere(*this);
        return;
    }
    switch (currentViewType) {
    case ViewType::Record:
        buildFullView();
        break;
    case ViewType::Summary:
        buildSummaryView(false);
        break;
    case ViewType::Visits:
        buildSummaryView(true);
        break;
    case ViewType::TotalSummary:
        buildTotalSummary();
        break;
    default:
        rows.clear();
        break;
    }
}

void RecordBook::selectView(ViewType type, const std::string& name) {
    // A focus applies to the one selection made right after it was set.
    if (visitFocus) {
        if (visitFocusShown) {
            visitFocus = nullptr;
            visitFocusShown = false;
        } else {
            visitFocusShown = true;
        }
    }
    const auto index = static_cast<uint32_t>(type);
    if (index >= static_cast<uint32_t>(ViewTypeCount)) return;
    currentViewType = type;
    const std::vector<ViewPtr>& list = viewsByType[index];
    currentView = findView(list, name);
    if (!currentView) currentView = findView(builtInViews[index], name);
    if (!currentView && !list.empty()) currentView = list.front();

    // A drill-down filter narrows record lists only; summaries count it all.
    if (temporaryFilter && (type == ViewType::Summary || type == ViewType::Visits)) {
        temporaryFilter = nullptr;
        applyFilter();  // already builds the rows of this view
        return;
    }
    if (narrowsToCrawlers() != crawlersNarrowed) {
        applyFilter();
        return;
    }
    buildRows();
}

std::vector<ViewPtr> RecordBook::offeredViews(ViewType type) const {
    const auto index = static_cast<std::size_t>(type);
    if (index >= builtInViews.size()) return {};
    std::vector<ViewPtr> views = viewsByType[index];
    for (const ViewPtr& view : builtInViews[index]) {
        if (!findView(viewsByType[index], view->name)) views.push_back(view);
    }
    return views;
}

bool RecordBook::isBuiltIn(const ViewPtr& view) const {
    for (const auto& list : builtInViews) {
        if (std::find(list.begin(), list.end(), view) != list.end()) return true;
    }
    return false;
}

ViewPtr RecordBook::keepAsOwnView(ViewType type, const ViewDetails& view, const std::string& name) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= viewsByType.size()) return nullptr;
    auto copy = std::make_shared<ViewDetails>(view);
    copy->name = name;
    viewsByType[index].push_back(copy);
    return copy;
}

ViewPtr RecordBook::findView(const std::vector<ViewPtr>& list, const std::string& name) {
    for (const ViewPtr& view : list) {
        if (view && view->name == name) return view;
    }
    return nullptr;
}

int RecordBook::selectFilter(const std::string& name) {
    temporaryFilter = nullptr;
    const int index = findFilter(name);
    if (index >= 0) currentFilter = index;
    return index;
}

int RecordBook::findFilter(const std::string& name) const {
    for (std::size_t i = 0; i < filterSets.size(); ++i) {
        if (filterSets[i] && filterSets[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

void RecordBook::clearTemporaryFilter() {
    temporaryFilter = nullptr;
    applyFilter();
}

void RecordBook::sortValueLists() {
    sortIdsByName(fileIds, fileNames);
    sortIdsByName(domainIds, domainNames);
    sortIdsByName(partialDomainIds, domainNames);
    sortIdsByName(fullDomainIds, domainNames);
}

void RecordBook::rebuildValueLists() {
    fileIds = ascendingIds(records, &Record::fileId);
    domainIds = ascendingIds(records, &Record::domainId);
    partialDomainIds = ascendingIds(records, &Record::partialDomainId);
    fullDomainIds = ascendingIds(records, &Record::fullDomainId);
    for (IdPresence& presence : idPresence) presence.clear();
    sortValueLists();
}

}  // namespace trawlex
