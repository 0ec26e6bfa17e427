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
    // Shows only the hits of crawlers and AI crawlers (the front ends add
    // that criterion to the filter in force).
    bool crawlersOnly = false;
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
    // Who visits: ranked first, then by the keys.
    {ViewType::Summary, "Browsers", {C::Browser, C::Hits, C::Order, C::Bytes}, {C::Order, C::Browser}},
    {ViewType::Summary, "Operating Systems", {C::OperatingSystem, C::Hits, C::Order, C::Bytes},
     {C::Order, C::OperatingSystem}},
    {ViewType::Summary, "Devices", {C::Device, C::Hits, C::Order, C::Bytes}, {C::Order, C::Device}},
    {ViewType::Summary, "Crawlers", {C::UserAgent, C::AgentClass, C::Hits, C::Order, C::Bytes},
     {C::Order, C::UserAgent, C::AgentClass}, true},
    {ViewType::Summary, "Countries", {C::Country, C::Hits, C::Order, C::Bytes}, {C::Order, C::Country}},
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

bool keepsToCrawlers(ViewType type, const std::string& name) {
    for (const BuiltInView& entry : builtInViews) {
        if (entry.type == type && entry.name == name) return entry.crawlersOnly;
    }
    return false;
}

std::vector<BuiltInViewName> builtInViewNames() {
    std::vector<BuiltInViewName> names;
    for (const BuiltInView& entry : builtInViews) names.push_back({entry.type, entry.name});
    return names;
}

}  // namespace trawlex
