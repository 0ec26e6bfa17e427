#include "views/BuiltInViews.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "views/ViewRules.h"

namespace trawlex {

namespace {

using C = ColumnId;

struct BuiltInView {
    ViewType type;
    const char* name;
    std::initializer_list<ColumnId> columns;
    // The first sort keys; the rest of the columns follow in column order.
    std::initializer_list<ColumnId> sortFirst;
};

// One line per view. Summary and visit views hold Hits and Order.
const BuiltInView builtInViews[] = {
    {ViewType::Summary, "Days", {C::Day, C::Hits, C::Visits, C::Visitors, C::TotalKBytes, C::Order}, {C::Day}},
    {ViewType::Summary, "Hours of the Day",
     {C::Hour, C::Hits, C::HitsPercent, C::Visits, C::Visitors, C::TotalKBytes, C::Order}, {C::Hour}},
    {ViewType::Summary, "Weekdays", {C::Weekday, C::Hits, C::HitsPercent, C::Visits, C::Visitors, C::Order},
     {C::Weekday}},
    {ViewType::Summary, "Months", {C::Month, C::Hits, C::Visits, C::Visitors, C::TotalKBytes, C::Order},
     {C::Month}},
};

ViewPtr makeView(const BuiltInView& entry) {
    auto view = std::make_shared<ViewDetails>();
    view->name = entry.name;
    view->columns.assign(entry.columns);
    addMissingRequiredColumns(entry.type, view->columns);
    view->sortOrder.assign(entry.sortFirst);
    for (ColumnId c : view->columns) {
        if (std::find(view->sortOrder.begin(), view->sortOrder.end(), c) == view->sortOrder.end()) {
            view->sortOrder.push_back(c);
        }
    }
    return view;
}

}  // namespace

std::vector<ViewPtr> makeBuiltInViews(ViewType type) {
    std::vector<ViewPtr> views;
    for (const BuiltInView& entry : builtInViews) {
        if (entry.type == type) views.push_back(makeView(entry));
    }
    return views;
}

std::vector<BuiltInViewName> builtInViewNames() {
    std::vector<BuiltInViewName> names;
    for (const BuiltInView& entry : builtInViews) names.push_back({entry.type, entry.name});
    return names;
}

}  // namespace trawlex
