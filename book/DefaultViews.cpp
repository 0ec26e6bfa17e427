// The view definitions every new database starts with.
#include <initializer_list>

#include "book/RecordBook.h"

namespace trawlex {

namespace {

using C = ColumnId;

ViewPtr makeView(const char* name, std::initializer_list<ColumnId> columns,
                 std::initializer_list<ColumnId> sortOrder) {
    auto view = std::make_shared<ViewDetails>();
    view->name = name;
    view->columns.assign(columns);
    view->sortOrder.assign(sortOrder);
    return view;
}

// A view whose sort order is its column list.
ViewPtr makeSortedByColumns(const char* name, std::initializer_list<ColumnId> columns) {
    return makeView(name, columns, columns);
}

// A summary ranks first, then groups by its key columns, then counts.
ViewPtr makeSummary(const char* name, std::initializer_list<ColumnId> keys) {
    auto view = std::make_shared<ViewDetails>();
    view->name = name;
    view->sortOrder.push_back(C::Order);
    for (ColumnId key : keys) {
        view->columns.push_back(key);
        view->sortOrder.push_back(key);
    }
    view->columns.insert(view->columns.end(), {C::Hits, C::Order, C::Bytes});
    view->sortOrder.insert(view->sortOrder.end(), {C::Hits, C::Bytes});
    return view;
}

std::vector<ViewPtr>& listOf(std::array<std::vector<ViewPtr>, ViewTypeCount>& lists, ViewType type) {
    return lists[static_cast<std::size_t>(type)];
}

}  // namespace

void RecordBook::createDefaultViews(ViewType type) {
    if (static_cast<uint32_t>(type) >= static_cast<uint32_t>(ViewTypeCount)) return;
    std::vector<ViewPtr>& list = listOf(viewsByType, type);
    list.clear();
    switch (type) {
    case ViewType::Record:
        list.push_back(makeSortedByColumns("Default Records",
                                           {C::Date, C::File, C::Referrer, C::Code, C::Bytes}));
        break;
    case ViewType::Summary:
        list.push_back(makeSummary("File Summary", {C::File}));
        list.push_back(makeSummary("Domain Referrer Summary", {C::ReferrerDomain}));
        list.push_back(makeSummary("Domain Summary by File", {C::File, C::ReferrerDomain}));
        break;
    case ViewType::Visits:
        addEntryPagesView();
        break;
    case ViewType::TotalSummary:
        list.push_back(makeSortedByColumns(
            "Total Summary", {C::Description, C::Hits, C::TotalKBytes, C::MonthlyAvHits,
                              C::MonthlyAvKBytes, C::DailyAvHits, C::DailyAvKBytes}));
        break;
    }
}

void RecordBook::addEntryPagesView() {
    std::vector<ViewPtr>& list = listOf(viewsByType, ViewType::Visits);
    list.clear();
    list.push_back(makeView("Entry Pages", {C::EntryPage, C::Hits, C::Order},
                            {C::Order, C::EntryPage, C::Hits}));
}

// Documents from before the Visits and Total Summary types had only the first
// two lists; the two newer ones start empty, then Total Summary gets its view.
void RecordBook::addTotalSummaryView() {
    listOf(viewsByType, ViewType::Visits).clear();
    createDefaultViews(ViewType::TotalSummary);
}

}  // namespace trawlex
