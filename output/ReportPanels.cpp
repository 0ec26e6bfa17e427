#include "output/ReportPanels.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "book/RecordBook.h"
#include "core/TextHelpers.h"
#include "filters/FilterRules.h"
#include "listing/ViewExport.h"
#include "views/ViewRules.h"

namespace trawlex {

namespace {

using Columns = std::vector<ColumnId>;

PanelSpec named(std::string id, std::string title, std::string view, PanelForm form = PanelForm::Table) {
    PanelSpec p;
    p.id = std::move(id);
    p.title = std::move(title);
    p.view = std::move(view);
    p.form = form;
    return p;
}

PanelSpec ofColumns(std::string id, std::string title, ViewType type, Columns columns, Columns sort = {},
                    PanelForm form = PanelForm::Table) {
    PanelSpec p;
    p.id = std::move(id);
    p.title = std::move(title);
    p.type = type;
    p.columns = std::move(columns);
    p.sort = std::move(sort);
    p.form = form;
    return p;
}

PanelSpec withCriteria(PanelSpec p, PanelCriteria criteria) {
    p.criteria = std::move(criteria);
    return p;
}

PanelSpec chartingBytes(PanelSpec p) {
    p.chartsBytes = true;
    return p;
}

PanelSpec leftOutWhen(PanelSpec p, std::vector<std::string> meaningless, std::string reason,
                      std::size_t judgedColumn = 0) {
    p.meaningless = std::move(meaningless);
    p.emptyReason = std::move(reason);
    p.judgedColumn = judgedColumn;
    return p;
}

std::vector<PanelSpec> makePanels() {
    using C = ColumnId;
    constexpr ViewType Summary = ViewType::Summary;
    constexpr ViewType Visits = ViewType::Visits;
    const PanelCriteria withReferrer{{}, {"- (no referrer)"}, false, false};
    const std::string noReferrer = "no hit came with a referrer";
    return {
        named("days", "Days", "Days", PanelForm::OverTime),
        named("hours", "Hours of the Day", "Hours of the Day", PanelForm::OverTime),
        named("weekdays", "Weekdays", "Weekdays", PanelForm::OverTime),
        withCriteria(ofColumns("pages", "Pages", Summary, {C::File}), {{}, {}, true, false}),
        chartingBytes(ofColumns("files", "Files by bytes", Summary, {C::File, C::Bytes}, {C::Bytes})),
        ofColumns("codes", "Status codes", Summary, {C::Code}, {}, PanelForm::CodeClass),
        leftOutWhen(withCriteria(ofColumns("not-found", "Not found (404)", Summary, {C::File, C::Referrer}),
                                 {{404}, {}, false, false}),
                    {}, "no request was answered 404 Not Found"),
        leftOutWhen(withCriteria(ofColumns("referrers", "Referrers", Summary, {C::Referrer}), withReferrer), {},
                    noReferrer),
        leftOutWhen(withCriteria(ofColumns("domains", "Referring domains", Summary, {C::ReferrerDomain}), withReferrer),
                    {}, noReferrer),
        leftOutWhen(withCriteria(ofColumns("search", "Search phrases", Summary, {C::SearchString}), {{}, {}, false, true}),
                    {}, "no hit came from a search engine's results"),
        ofColumns("entry", "Entry pages", Visits, {C::EntryPage}, {C::Hits}),
        ofColumns("exit", "Exit pages", Visits, {C::ExitPage}, {C::Hits}),
        ofColumns("methods", "Request types", Summary, {C::RequestType}),
        ofColumns("clients", "Client addresses", Summary, {C::IpAddress}),
        named("browsers", "Browsers", "Browsers"),
        named("systems", "Operating Systems", "Operating Systems"),
        named("devices", "Devices", "Devices"),
        leftOutWhen(named("crawlers", "Crawlers", "Crawlers"), {}, "no crawler visited"),
        leftOutWhen(named("countries", "Countries", "Countries"), {"Unknown"},
                    "no country database was found, or it holds none of the addresses"),
        leftOutWhen(ofColumns("hosts", "Virtual hosts", Summary, {C::VirtualHost}), {"", "-"},
                    "the log names no virtual hosts"),
        leftOutWhen(ofColumns("time", "Time served", Summary, {C::File, C::TimeServed}, {C::TimeServed}), {""},
                    "the log records no time served", 1),
    };
}

const char* typeWord(ViewType type) {
    switch (type) {
        case ViewType::Record: return "record";
        case ViewType::Summary: return "summary";
        case ViewType::Visits: return "visits";
        default: return "total";
    }
}

// Values of a list option as show splits them back: a comma or a backslash
// inside a value is escaped.
std::string valueList(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& value : values) {
        if (!list.empty()) list += ',';
        for (char c : value) {
            if (c == ',' || c == '\\') list += '\\';
            list += c;
        }
    }
    return list;
}

std::string headingList(const Columns& columns) {
    std::vector<std::string> headings;
    for (ColumnId c : columns) headings.push_back(columnInfo(c).heading);
    return valueList(headings);
}

void addCriteriaArgs(const PanelCriteria& c, std::vector<std::string>& args) {
    if (!c.includeCodes.empty()) {
        std::vector<std::string> codes;
        for (uint32_t code : c.includeCodes) codes.push_back(std::to_string(code));
        args.insert(args.end(), {"--include-codes", valueList(codes)});
    }
    if (!c.excludeDomains.empty()) args.insert(args.end(), {"--exclude-domains", valueList(c.excludeDomains)});
    if (c.pagesOnly) args.emplace_back("--pages-only");
    if (c.searchEngineOnly) args.emplace_back("--search-engine-only");
}

// A word of a command line as a shell reads it back.
std::string shellWord(const std::string& word) {
    static const char* const plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.,/";
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The panel's view as show --view finds it: in every type in turn, named
// exactly so, else without regard to case.
struct FoundView {
    ViewType type;
    ViewPtr view;
};

std::optional<FoundView> findNamedView(const RecordBook& book, const std::string& name) {
    for (ViewType type : {ViewType::Record, ViewType::Summary, ViewType::Visits, ViewType::TotalSummary}) {
        const std::vector<ViewPtr> views = book.offeredViews(type);
        if (ViewPtr exact = RecordBook::findView(views, name)) return FoundView{type, exact};
        for (const ViewPtr& view : views) {
            if (compareNoCase(view->name, name) == 0) return FoundView{type, view};
        }
    }
    return std::nullopt;
}

// The panel's own view, made as show --columns makes it; null when the type
// does not offer a column.
ViewPtr viewOfColumns(const PanelSpec& panel) {
    Columns offered;
    availableColumns(panel.type, offered);
    for (ColumnId c : panel.columns) {
        if (std::find(offered.begin(), offered.end(), c) == offered.end()) return nullptr;
    }
    ViewPtr view;
    if (makeNewView(panel.type, panel.columns, "--columns", view)) return nullptr;
    for (ColumnId key : panel.sort) {
        if (std::find(view->columns.begin(), view->columns.end(), key) == view->columns.end()) return nullptr;
    }
    return view;
}

// Puts the sort keys first, the view's others after them in their order, and
// sorts forward, as a click on a heading does.
void putSortKeysFirst(ViewDetails& view, const Columns& keys) {
    Columns order = keys;
    for (ColumnId key : view.sortOrder) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) order.push_back(key);
    }
    view.sortOrder = std::move(order);
    view.reverse = false;
}

// The filter set in force with the panel's criteria: a set with "All" on
// starts from nothing set (images pass), any other from a copy of it.
FilterPtr narrowedFilter(const RecordBook& book, const PanelCriteria& c) {
    const Filter& set = *book.filterSets[static_cast<std::size_t>(book.currentFilter)];
    Filter f;
    if (set.all) {
        f.all = false;
        f.excludeImages = false;
    } else {
        f = drillDownFilter(set, {}, {});
    }
    if (!c.includeCodes.empty()) {
        f.includeCodes = true;
        f.excludeCodes = false;
        f.codes = c.includeCodes;
    }
    if (!c.excludeDomains.empty()) {
        f.includeDomains = false;
        f.excludeDomains = true;
        f.domains = c.excludeDomains;
    }
    f.pagesOnly = f.pagesOnly || c.pagesOnly;
    f.searchEngineOnly = f.searchEngineOnly || c.searchEngineOnly;
    f.prepare();
    return std::make_shared<Filter>(std::move(f));
}

// Shows a view that is in no list of the book: it is listed only while it
// is chosen, so the database's own views stay as they are.
void showUnlistedView(RecordBook& book, ViewType type, const ViewPtr& view) {
    auto& list = book.viewsByType[static_cast<std::size_t>(type)];
    list.insert(list.begin(), view);
    book.selectView(type, view->name);
    list.erase(std::find(list.begin(), list.end(), view));
}

// Whether the judged column holds only texts that stand for "not known".
bool onlyMeaningless(const RecordBook& book, const PanelSpec& panel) {
    if (panel.meaningless.empty() || book.currentView == nullptr) return false;
    const Columns& columns = book.currentView->columns;
    if (panel.judgedColumn >= columns.size()) return false;
    const ColumnId judged = columns[panel.judgedColumn];
    return std::all_of(book.rows.begin(), book.rows.end(), [&](const RowPtr& row) {
        const std::string& text = row->columnText(judged);
        return std::find(panel.meaningless.begin(), panel.meaningless.end(), text) != panel.meaningless.end();
    });
}

void showPanelView(RecordBook& book, const PanelSpec& panel, const FoundView& found, bool own) {
    const FilterPtr narrowed = panel.criteria.any() ? narrowedFilter(book, panel.criteria) : nullptr;
    if (narrowed) {
        // The criteria filter every record again below: the rows the view
        // would build first from the filter before are not wanted.
        book.temporaryFilter = nullptr;
        book.filteredRecords.clear();
    } else if (book.temporaryFilter) {
        // The criteria of the panel before give way to the filter set.
        book.temporaryFilter = nullptr;
        book.filterRecords();
    }
    if (own) {
        showUnlistedView(book, found.type, found.view);
    } else {
        book.selectView(found.type, found.view->name);
    }
    if (narrowed) {
        // Set after the view: choosing a summary view drops a drill-down filter.
        book.temporaryFilter = narrowed;
        book.applyFilter();
    }
    if (own && !panel.sort.empty()) {
        putSortKeysFirst(*found.view, panel.sort);
        book.sortRows();
    }
}

}  // namespace

const std::vector<PanelSpec>& reportPanels() {
    static const std::vector<PanelSpec> panels = makePanels();
    return panels;
}

const PanelSpec* findPanel(const std::string& id) {
    for (const PanelSpec& p : reportPanels()) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

std::string panelIdList() {
    std::string ids;
    for (const PanelSpec& p : reportPanels()) ids += (ids.empty() ? "" : ",") + p.id;
    return ids;
}

std::vector<const PanelSpec*> defaultPanels() {
    std::vector<const PanelSpec*> panels;
    for (const PanelSpec& p : reportPanels()) panels.push_back(&p);
    return panels;
}

std::vector<std::string> panelShowArgs(const PanelSpec& panel, const RecordBook& book) {
    std::vector<std::string> args;
    if (!panel.view.empty()) {
        args.insert(args.end(), {"--view", panel.view});
    } else {
        args.insert(args.end(), {"--type", typeWord(panel.type), "--columns", headingList(panel.columns)});
        if (!panel.sort.empty()) args.insert(args.end(), {"--sort", headingList(panel.sort)});
    }
    addCriteriaArgs(panel.criteria, args);
    const FilterPtr& set = book.filterSets[static_cast<std::size_t>(book.currentFilter)];
    if (!set->all) args.insert(args.end(), {"--filter", set->name});
    return args;
}

std::string panelShowCommand(const PanelSpec& panel, const RecordBook& book, const std::string& input) {
    std::string command = "trawlex-cli show " + shellWord(input);
    for (const std::string& arg : panelShowArgs(panel, book)) command += " " + shellWord(arg);
    return command;
}

std::optional<std::string> choosePanelRows(RecordBook& book, const PanelSpec& panel) {
    // A view or a column this database does not offer: the panel's data is
    // not there (no classification of agents, a log layout without the field,
    // a column a ClickHouse table does not answer).
    const std::string unavailable = panel.title + ": not available in this database";
    std::optional<FoundView> found;
    if (panel.view.empty()) {
        if (ViewPtr own = viewOfColumns(panel)) found = FoundView{panel.type, own};
    } else {
        found = findNamedView(book, panel.view);
    }
    if (!found) return unavailable;
    try {
        showPanelView(book, panel, *found, panel.view.empty());
    } catch (const ExportStopped&) {
        throw;
    } catch (const std::runtime_error&) {
        return unavailable;
    }
    if (book.rows.empty() || onlyMeaningless(book, panel)) return panel.title + ": " + panel.emptyReason;
    return std::nullopt;
}

std::vector<PanelSource> panelSources(const std::vector<const PanelSpec*>& panels, const std::string& input) {
    std::vector<PanelSource> sources;
    for (const PanelSpec* panel : panels) {
        sources.push_back({panel->title, panel->form, panel->chartsBytes,
                           [panel](RecordBook& book) { return choosePanelRows(book, *panel); },
                           [panel, input](const RecordBook& book) { return panelShowCommand(*panel, book, input); }});
    }
    return sources;
}

}  // namespace trawlex
