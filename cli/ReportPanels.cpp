#include "cli/ReportPanels.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "book/RecordBook.h"
#include "cli/CliError.h"
#include "cli/ShowCommand.h"

namespace trawlex::cli {

namespace {

using Args = std::vector<std::string>;

ReportPanel panel(std::string id, std::string title, Args args, PanelForm form = PanelForm::Table) {
    ReportPanel p;
    p.id = std::move(id);
    p.title = std::move(title);
    p.showArgs = std::move(args);
    p.form = form;
    return p;
}

ReportPanel withMeaningless(ReportPanel p, std::vector<std::string> texts, std::string reason,
                            std::size_t judgedColumn = 0) {
    p.meaningless = std::move(texts);
    p.emptyReason = std::move(reason);
    p.judgedColumn = judgedColumn;
    return p;
}

std::vector<ReportPanel> makePanels() {
    const std::string noReferrer = "- (no referrer)";
    return {
        panel("days", "Days", {"--view", "Days"}, PanelForm::OverTime),
        panel("hours", "Hours of the Day", {"--view", "Hours of the Day"}, PanelForm::OverTime),
        panel("weekdays", "Weekdays", {"--view", "Weekdays"}, PanelForm::OverTime),
        panel("pages", "Pages", {"--type", "summary", "--columns", "File", "--pages-only"}),
        panel("files", "Files by bytes", {"--type", "summary", "--columns", "File,Bytes", "--sort", "Bytes"}),
        panel("codes", "Status codes", {"--type", "summary", "--columns", "Code"},
              PanelForm::CodeClass),
        withMeaningless(panel("not-found", "Not found (404)",
                              {"--type", "summary", "--columns", "File,Referrer", "--include-codes", "404"}),
                        {}, "no request was answered 404 Not Found"),
        withMeaningless(panel("referrers", "Referrers",
                              {"--type", "summary", "--columns", "Referrer", "--exclude-domains", noReferrer}),
                        {}, "no hit came with a referrer"),
        withMeaningless(panel("domains", "Referring domains",
                              {"--type", "summary", "--columns", "Referrer Domain", "--exclude-domains", noReferrer}),
                        {}, "no hit came with a referrer"),
        withMeaningless(panel("search", "Search phrases",
                              {"--type", "summary", "--columns", "Search String", "--search-engine-only"}),
                        {}, "no hit came from a search engine's results"),
        panel("entry", "Entry pages", {"--type", "visits", "--columns", "Entry Page", "--sort", "Hits"}),
        panel("exit", "Exit pages", {"--type", "visits", "--columns", "Exit Page", "--sort", "Hits"}),
        panel("methods", "Request types", {"--type", "summary", "--columns", "Request Type"}),
        panel("clients", "Client addresses", {"--type", "summary", "--columns", "IP Address"}),
        panel("browsers", "Browsers", {"--view", "Browsers"}),
        panel("systems", "Operating Systems", {"--view", "Operating Systems"}),
        panel("devices", "Devices", {"--view", "Devices"}),
        withMeaningless(panel("crawlers", "Crawlers", {"--view", "Crawlers"}), {}, "no crawler visited"),
        withMeaningless(panel("countries", "Countries", {"--view", "Countries"}), {"Unknown"},
                        "no country database was found, or it holds none of the addresses"),
        withMeaningless(panel("hosts", "Virtual hosts", {"--type", "summary", "--columns", "Virtual Host"}),
                        {"", "-"}, "the log names no virtual hosts"),
        withMeaningless(panel("time", "Time served",
                              {"--type", "summary", "--columns", "File,Time Served", "--sort", "Time Served"}),
                        {""}, "the log records no time served", 1),
    };
}

// The rows say nothing for the panel when its judged column holds only texts
// that stand for "not known".
bool onlyMeaningless(const RecordBook& book, const ReportPanel& panel) {
    if (panel.meaningless.empty() || book.currentView == nullptr) return false;
    const std::vector<ColumnId>& columns = book.currentView->columns;
    if (panel.judgedColumn >= columns.size()) return false;
    const ColumnId judged = columns[panel.judgedColumn];
    return std::all_of(book.rows.begin(), book.rows.end(), [&](const RowPtr& row) {
        const std::string& text = row->columnText(judged);
        return std::find(panel.meaningless.begin(), panel.meaningless.end(), text) != panel.meaningless.end();
    });
}

}  // namespace

std::string panelIdList() {
    std::string ids;
    for (const ReportPanel& p : reportPanels()) ids += (ids.empty() ? "" : ",") + p.id;
    return ids;
}

const std::vector<ReportPanel>& reportPanels() {
    static const std::vector<ReportPanel> panels = makePanels();
    return panels;
}

std::vector<const ReportPanel*> choosePanels(const std::vector<std::string>& ids) {
    std::vector<const ReportPanel*> chosen;
    if (ids.empty()) {
        for (const ReportPanel& p : reportPanels()) chosen.push_back(&p);
        return chosen;
    }
    if (ids.size() == 1 && ids.front() == "none") return chosen;
    for (const std::string& id : ids) {
        const auto& panels = reportPanels();
        const auto found = std::find_if(panels.begin(), panels.end(), [&](const ReportPanel& p) { return p.id == id; });
        if (found == panels.end()) {
            throw usageError("--panels: no panel is called '" + id + "' (panels: " + panelIdList() + ")");
        }
        if (std::find(chosen.begin(), chosen.end(), &*found) == chosen.end()) chosen.push_back(&*found);
    }
    return chosen;
}

std::vector<std::string> panelShowArgs(const ReportPanel& panel, const RecordBook& book) {
    std::vector<std::string> args = panel.showArgs;
    const FilterPtr& set = book.filterSets[static_cast<std::size_t>(book.currentFilter)];
    if (!set->all) {
        args.insert(args.end(), {"--filter", set->name});
    }
    return args;
}

std::optional<std::string> choosePanelRows(RecordBook& book, const ReportPanel& panel) {
    CLI::App app;
    ShowArgs args;
    addShowCommand(app, args);
    std::vector<std::string> words{"show", "-"};
    const std::vector<std::string> more = panelShowArgs(panel, book);
    words.insert(words.end(), more.begin(), more.end());
    std::reverse(words.begin(), words.end());  // CLI11 takes them last first
    try {
        app.parse(words);
    } catch (const CLI::ParseError& error) {
        return panel.title + ": " + error.what();
    }
    // A view or a column this database does not offer: the panel's data is
    // not there (no classification of agents, a log layout without the field).
    const auto unavailable = [&] { return panel.title + ": not available in this database"; };
    args.input = panel.title;  // names the panel in what show would say of the input
    // Choosing the panel's summary or visits view drops the criteria of the
    // panel before (and filters again), as it does in the desktop's list.
    try {
        chooseShownRows(book, args);
    } catch (const CliError&) {
        return unavailable();
    }
    if (book.rows.empty() || onlyMeaningless(book, panel)) {
        return panel.title + ": " + panel.emptyReason;
    }
    return std::nullopt;
}

namespace {

// A word of a command line as a shell reads it back.
std::string shellWord(const std::string& word) {
    static const char* const plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.,/";
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::vector<PanelSource> panelSources(const std::vector<const ReportPanel*>& panels, const std::string& input) {
    std::vector<PanelSource> sources;
    for (const ReportPanel* panel : panels) {
        sources.push_back({panel->title, panel->form,
                           [panel](RecordBook& book) { return choosePanelRows(book, *panel); },
                           [panel, input](const RecordBook& book) {
                               std::string command = "trawlex-cli show " + shellWord(input);
                               for (const std::string& arg : panelShowArgs(*panel, book)) command += " " + shellWord(arg);
                               return command;
                           }});
    }
    return sources;
}

}  // namespace trawlex::cli
