/*
 * Defines the built-in summary views over visitor data, finds them by name and turns them into
 * ordinary view definitions. Each definition is laid out once from its key columns, then copied
 * for use.
 */
#include "views/VisitorViews.h"

#include "core/TextHelpers.h"

namespace trawlex {

namespace {

// Laid out as the default summaries are: the key columns, then the counts;
// ranked first, then by the keys.
BuiltInView summary(const char* name, std::vector<ColumnId> keys, bool crawlersOnly) {
    // For the keys UserAgent, AgentClass the columns become UserAgent, AgentClass, Hits, Order,
    // Bytes and the sort order Order, UserAgent, AgentClass, Hits, Bytes.
    BuiltInView view{name, ViewType::Summary, keys, {ColumnId::Order}, crawlersOnly};
    view.sortOrder.insert(view.sortOrder.end(), keys.begin(), keys.end());
    view.columns.insert(view.columns.end(), {ColumnId::Hits, ColumnId::Order, ColumnId::Bytes});
    view.sortOrder.insert(view.sortOrder.end(), {ColumnId::Hits, ColumnId::Bytes});
    return view;
}

}  // namespace

const std::vector<BuiltInView>& visitorViews() {
    using C = ColumnId;
    // Built on the first call and kept, so pointers from findVisitorView stay valid.
    static const std::vector<BuiltInView> views = {
        summary("Browsers", {C::Browser}, false),
        summary("Operating Systems", {C::OperatingSystem}, false),
        summary("Devices", {C::Device}, false),
        summary("Crawlers", {C::UserAgent, C::AgentClass}, true),
        summary("Countries", {C::Country}, false),
    };
    return views;
}

const BuiltInView* findVisitorView(const std::string& name) {
    for (const BuiltInView& view : visitorViews()) {
        if (compareNoCase(view.name, name) == 0) return &view;
    }
    return nullptr;
}

// The crawlersOnly flag isn't copied; read it from the built-in view.
ViewPtr makeView(const BuiltInView& builtIn) {
    auto view = std::make_shared<ViewDetails>();
    view->name = builtIn.name;
    view->columns = builtIn.columns;
    view->sortOrder = builtIn.sortOrder;
    return view;
}

}  // namespace trawlex
